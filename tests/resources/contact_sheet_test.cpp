// Renders every picture of the set onto one sheet, so a person can look the set over:
// $KORVASH_TEST_TMP/pictures_contact_sheet.png.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "resources/design_names.h"
#include "resources/resource_store.h"
#include "support/temp_folder.h"

namespace resources {
namespace {

// QImage::fromData detects the format from the bytes themselves; bytes it cannot decode give a
// null image, which the callers assert against.
QImage decodeImage(std::span<const uint8_t> bytes) {
    return QImage::fromData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// Labelled pictures are collected into a sheet of fixed width: add only queues an item, and render
// lays out and paints all of them in one call.
class SheetWriter {
  public:
    explicit SheetWriter(int width) : width_(width) {}
    void add(const QString& label, const QImage& image) { items_.push_back({label, image}); }
    // Positions are worked out in a first pass because the sheet's height is known only after the
    // last row is placed; painting follows in a second pass.
    QImage render() const {
        // Flow layout: left to right, wrapping, each item with its label beneath.
        int x = kGap, y = kGap, rowHeight = 0;
        std::vector<QPoint> places;
        for (const auto& item : items_) {
            const QSize size = cellSize(item.image);
            // The `x > kGap` test keeps the first item of a row on that row even when it is wider
            // than the sheet, so an oversized item overflows instead of wrapping forever. With
            // width 1600, x at 1500 and a cell 150 wide, 1650 > 1600, so the item goes to x 6 on
            // the next row.
            if (x + size.width() > width_ && x > kGap) {
                x = kGap;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            places.emplace_back(x, y);
            x += size.width() + kGap;
            // A row is as tall as its tallest cell, label strip included.
            rowHeight = std::max(rowHeight, size.height());
        }
        // The height covers the last row plus one bottom gap.
        QImage sheet(width_, y + rowHeight + kGap, QImage::Format_RGB32);
        sheet.fill(QColor(90, 90, 96));
        QPainter p(&sheet);
        p.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 7));
        for (size_t i = 0; i < items_.size(); ++i) {
            const QPoint at = places[i];
            const QImage& image = items_[i].image;
            // A checker shows which pixels are see-through.
            for (int cy = 0; cy < image.height(); cy += 4)
                for (int cx = 0; cx < image.width(); cx += 4)
                    p.fillRect(at.x() + cx, at.y() + cy, std::min(4, image.width() - cx),
                               std::min(4, image.height() - cy),
                               (cx + cy) / 4 % 2 ? QColor(200, 200, 200) : QColor(150, 150, 150));
            // The picture goes over the checker, so the checker shows through wherever the picture
            // is transparent.
            p.drawImage(at, image);
            p.setPen(Qt::white);
            p.drawText(QRect(at.x(), at.y() + image.height(), std::max(image.width(), 40), kLabel),
                       Qt::AlignLeft | Qt::AlignVCenter, items_[i].label);
        }
        return sheet;
    }

  private:
    static constexpr int kGap = 6, kLabel = 12;
    // Cells are at least 40 wide so short labels fit, and they are kLabel taller for the label
    // strip: a 16×14 picture takes a 40×26 cell.
    static QSize cellSize(const QImage& image) {
        return {std::max(image.width(), 40), image.height() + kLabel};
    }
    struct Item {
        QString label;
        QImage image;
    };
    int width_;
    std::vector<Item> items_;
};

TEST(ContactSheet, RendersEveryPictureOntoOneSheet) {
    // The application lives as long as the program: its end unloads the platform plugin, whose
    // thread-local storage the leak check after the last test would then trip over.
    static int argc = 1;
    static char name[] = "test_resources";
    static char* argv[] = {name, nullptr};
    // Without a display the offscreen platform is used, unless the environment already chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);

    SheetWriter sheet(1600);
    int pictures = 0;
    // Only the numbered resources are counted toward the final check; design pictures join the
    // sheet but not the count.
    for (int id : resourceIds("GIF")) {
        const QImage image = decodeImage(*findResource("GIF", id));
        ASSERT_FALSE(image.isNull()) << id;
        sheet.add(QString::number(id), image);
        ++pictures;
    }
    for (const design::DesignPicture& picture : design::kAll) {
        QImage image = decodeImage(*findDesignPicture(picture.name));
        ASSERT_FALSE(image.isNull()) << picture.name;
        // A wide design picture is halved, keeping its aspect: 1200 wide becomes 600, so it does
        // not crowd the sheet.
        if (image.width() > 600)
            image = image.scaledToWidth(image.width() / 2, Qt::SmoothTransformation);
        sheet.add(QString::fromUtf8(picture.name.data(), qsizetype(picture.name.size())), image);
    }
    const QImage rendered = sheet.render();
    const auto path = testRoot() / "pictures_contact_sheet.png";
    // The folder is created first, because saving writes only into a folder that already exists.
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(rendered.save(QString::fromStdString(path.string())));
    // The count is checked after the save, so the sheet is written even when this check fails.
    EXPECT_GT(pictures, 300);
}

}  // namespace
}  // namespace resources
