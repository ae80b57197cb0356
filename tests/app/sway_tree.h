#pragma once

// sway's own word on its windows: its tree, read over its command socket with swaymsg. sway, not
// X, knows what floats, what has the keys and what shows above what: XWayland's stacking follows
// the keys alone there, and it shows no pixels of the screen to an X program.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <map>
#include <string>

namespace app_test {

// Where sway keeps an X window.
struct SwayPlacement {
    bool found = false;
    bool floating = false;
    bool focused = false;
    // Its place among its workspace's floating windows, which sway draws in that order: a later
    // one shows above an earlier one.
    int floatingOrder = -1;
    // Where sway shows it, on its layout's pixels.
    QRect rect;
};

class SwayTree {
  public:
    // The tree now, from the sway listening at `socket`; empty without an answer.
    explicit SwayTree(const std::string& socket) {
        QProcess swaymsg;
        swaymsg.start(
            QStringLiteral("swaymsg"),
            {QStringLiteral("--socket"), QString::fromStdString(socket), QStringLiteral("--type"),
             QStringLiteral("get_tree"), QStringLiteral("--raw")});
        swaymsg.waitForFinished(10000);
        root_ = QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object();
    }

    SwayPlacement placementOf(unsigned long window) const { return find(root_, window); }

    // Whether sway keeps the window in its scratchpad, off the screen.
    bool inScratchpad(unsigned long window) const {
        const QJsonObject scratchpad = named(root_, QStringLiteral("__i3_scratch"));
        return !scratchpad.isEmpty() && find(scratchpad, window).found;
    }

    // Whether sway shows `upper` above `lower`, both floating.
    bool floatsAbove(unsigned long upper, unsigned long lower) const {
        const SwayPlacement high = placementOf(upper);
        const SwayPlacement low = placementOf(lower);
        return high.floating && low.floating && high.floatingOrder > low.floatingOrder;
    }

  private:
    static QJsonObject named(const QJsonObject& node, const QString& name) {
        if (node.value(QStringLiteral("name")).toString() == name) return node;
        for (const auto child : node.value(QStringLiteral("nodes")).toArray()) {
            const QJsonObject found = named(child.toObject(), name);
            if (!found.isEmpty()) return found;
        }
        return {};
    }

    static SwayPlacement find(const QJsonObject& node, unsigned long window) {
        if (node.value(QStringLiteral("window")).toInteger() == qint64(window)) {
            const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
            return {true, false, node.value(QStringLiteral("focused")).toBool(), -1,
                    QRect(rect.value(QStringLiteral("x")).toInt(),
                          rect.value(QStringLiteral("y")).toInt(),
                          rect.value(QStringLiteral("width")).toInt(),
                          rect.value(QStringLiteral("height")).toInt())};
        }
        for (const auto child : node.value(QStringLiteral("nodes")).toArray()) {
            const SwayPlacement placed = find(child.toObject(), window);
            if (placed.found) return placed;
        }
        const QJsonArray floating = node.value(QStringLiteral("floating_nodes")).toArray();
        for (int order = 0; order < floating.size(); ++order) {
            SwayPlacement placed = find(floating[order].toObject(), window);
            if (!placed.found) continue;
            // A window within a floating container floats with it, in the container's place.
            placed.floating = true;
            placed.floatingOrder = order;
            return placed;
        }
        return {};
    }

    QJsonObject root_;
};

// The screen as sway shows it to the person, read by grim over the Wayland display that the
// session's `variables` name (XWayland shows an X program none of it); null without an answer.
inline QImage SwayScreen(const std::map<std::string, std::string>& variables) {
    QProcess grim;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables) {
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    grim.setProcessEnvironment(environment);
    grim.start(QStringLiteral("grim"), {QStringLiteral("-")});
    grim.waitForFinished(10000);
    return QImage::fromData(grim.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace app_test
