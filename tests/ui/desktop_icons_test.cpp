// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the icons installed for the desktop's menus and panels, and of the windows' own.
#include <QImage>
#include <QTest>

namespace {

const QString assets = QStringLiteral(MORVANEL_ASSETS_DIR);

// The share of the aligned squares of factor x factor pixels that are of one
// colour: 1 for a picture enlarged by that factor from a smaller one.
double UniformShare(const QImage& icon, int factor)
{
    int uniform = 0;
    int squares = 0;
    for (int y = 0; y + factor <= icon.height(); y += factor) {
        for (int x = 0; x + factor <= icon.width(); x += factor) {
            bool same = true;
            for (int dy = 0; dy < factor && same; ++dy) {
                for (int dx = 0; dx < factor && same; ++dx)
                    same = icon.pixel(x + dx, y + dy) == icon.pixel(x, y);
            }
            uniform += same;
            ++squares;
        }
    }
    return static_cast<double>(uniform) / squares;
}

} // namespace

class DesktopIconsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One rule at every size: the designed white ground, every pixel opaque,
    // as the windows' icon.
    void everySizeIsOpaqueOnWhite_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size)))
                << QStringLiteral("hicolor/%1/morvanel.png").arg(size) << size;
        QTest::newRow("the windows' icon") << QStringLiteral("icon.png") << 32;
    }
    void everySizeIsOpaqueOnWhite()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        const QImage icon(assets + u'/' + path);
        QCOMPARE(icon.size(), QSize(size, size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                QVERIFY2(qAlpha(icon.pixel(x, y)) == 255,
                    qPrintable(QStringLiteral("clear at %1, %2").arg(x).arg(y)));
        }
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0)})
            QCOMPARE(icon.pixel(corner), qRgb(255, 255, 255));
    }

    // Drawn at 48 pixels, not the 16-pixel drawing enlarged three times; the
    // sizes above 48 are the 32-pixel drawing enlarged by whole pixels.
    void fortyEightIsDrawnAtItsSize()
    {
        const QImage icon48(assets + QStringLiteral("/hicolor/48/morvanel.png"));
        QVERIFY2(UniformShare(icon48, 3) < 0.8, qPrintable(QString::number(UniformShare(icon48, 3))));
        const QImage icon64(assets + QStringLiteral("/hicolor/64/morvanel.png"));
        QCOMPARE(UniformShare(icon64, 2), 1.0);
        QCOMPARE(icon64.scaled(32, 32).convertToFormat(QImage::Format_RGB32),
            QImage(assets + QStringLiteral("/icon.png")).convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_GUILESS_MAIN(DesktopIconsTest)
#include "desktop_icons_test.moc"
