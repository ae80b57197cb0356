// The standard library's and Qt's headers that most of the client's files include, parsed once
// per library instead of once per file (see korvash_precompile in korvash.cmake). Only headers
// from outside the project: a change to the client's own headers rebuilds what includes them,
// not every file of a library. X11's headers stay out, for their macros (None, Bool, Status).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#if __has_include(<QWidget>)
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>
#endif
