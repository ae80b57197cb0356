#include "chat_windows.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace app_test {

// The quick-phrase file as a player's folder holds it: GBK, Windows line ends.
std::string QuickPhraseFile() {
    std::string file;
    const auto section = [&](const char* name, const std::vector<QString>& phrases) {
        file += std::string("[") + name + "]\r\nnum=" + std::to_string(phrases.size()) + "\r\n";
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            file += std::to_string(i + 1) + "=" + support::gbk(phrases[i]) + "\r\n";
        }
    };
    section("chat", kList1);
    section("chat1", kList2);
    return file;
}

// The rows of text a list shows, top to bottom, as [first, last] pixel rows of `shot`: runs of
// rows that hold pixels unlike the list's background (its most common colour).
Rows TextRows(const QImage& shot) {
    std::map<QRgb, int> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++colours[shot.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : colours) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    const auto ink = [&](QRgb pixel) {
        return std::max({std::abs(qRed(pixel) - qRed(background)),
                         std::abs(qGreen(pixel) - qGreen(background)),
                         std::abs(qBlue(pixel) - qBlue(background))}) > 60;
    };
    Rows rows;
    for (int y = 0; y < shot.height(); ++y) {
        int inked = 0;
        for (int x = 0; x < shot.width(); ++x) inked += ink(shot.pixel(x, y)) ? 1 : 0;
        if (inked < 2) continue;
        if (!rows.empty() && rows.back().second == y - 1) {
            rows.back().second = y;
        } else {
            rows.emplace_back(y, y);
        }
    }
    return rows;
}

// How many pixels of each column of `shot` are dark, in rows first..last: the chat line's text
// and caret on its white.
std::vector<int> DarkPixelsPerColumn(const QImage& shot, int first, int last) {
    std::vector<int> dark(std::size_t(shot.width()), 0);
    for (int y = std::max(0, first); y <= last && y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            dark[std::size_t(x)] += qGray(shot.pixel(x, y)) < 128;
    }
    return dark;
}

std::string Describe(const Rows& rows) {
    std::ostringstream out;
    out << rows.size() << " rows of text:";
    for (const auto& [first, last] : rows) out << " [" << first << ".." << last << "]";
    return out.str();
}

}  // namespace app_test
