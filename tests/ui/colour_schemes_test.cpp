// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of both windows in light and dark desktop schemes: the texts' contrast.
#include "tests/ui/message_catcher.h"
#include "tests/ui/text_contrast.h"
#include "ui/about_layout.h"
#include "ui/form1.h"
#include "ui/form1_layout.h"
#include "ui/normal_scheme.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <span>

using namespace morvanel;

namespace {

// Two desktops' dark colour schemes, as their platform themes hand them to Qt.

// KDE's Breeze Dark, as Qt reads it from kdeglobals.
constexpr SchemeColour breezeDark[] = {
    {QPalette::WindowText, 0xFFFCFCFC, 0xFF626C76},
    {QPalette::Button, 0xFF31363B, 0xFF31363B},
    {QPalette::Light, 0xFF181B1D, 0xFF181B1D},
    {QPalette::Midlight, 0xFF25292C, 0xFF25292C},
    {QPalette::Dark, 0xFF626C76, 0xFF626C76},
    {QPalette::Mid, 0xFF41484E, 0xFF41484E},
    {QPalette::Text, 0xFFFCFCFC, 0xFF626C76},
    {QPalette::ButtonText, 0xFFFCFCFC, 0xFF626C76},
    {QPalette::Base, 0xFF1B1E20, 0xFF31363B},
    {QPalette::Window, 0xFF2A2E32, 0xFF31363B},
    {QPalette::Highlight, 0xFF3DAEE9, 0xFF41484E},
    {QPalette::HighlightedText, 0xFFFCFCFC, 0xFF25292C},
    {QPalette::ToolTipBase, 0xFF31363B, 0xFF31363B},
    {QPalette::ToolTipText, 0xFFFCFCFC, 0xFFFCFCFC},
};

// GNOME's Adwaita dark, as Qt's GTK 3 theme gives it.
constexpr SchemeColour adwaitaDark[] = {
    {QPalette::WindowText, 0xFFF0F0F0, 0xFF828282},
    {QPalette::Button, 0xFF323232, 0xFF323232},
    {QPalette::Light, 0xFF4B4B4B, 0xFF4B4B4B},
    {QPalette::Midlight, 0xFF2A2A2A, 0xFF2A2A2A},
    {QPalette::Dark, 0xFF212121, 0xFFBEBEBE},
    {QPalette::Mid, 0xFF262626, 0xFF262626},
    {QPalette::Text, 0xFFF0F0F0, 0xFF828282},
    {QPalette::ButtonText, 0xFFF0F0F0, 0xFF828282},
    {QPalette::Base, 0xFF242424, 0xFF323232},
    {QPalette::Window, 0xFF323232, 0xFF323232},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
    {QPalette::HighlightedText, 0xFFF0F0F0, 0xFFF0F0F0},
};

enum class Switch { AtStart, WhileOpen };

// The size a control's text was designed at: WCAG asks 3:1 of text of 18 pt
// and more, 4.5:1 of smaller text.
double DesignedPoints(const QWidget* widget, std::span<const Control> layout)
{
    for (const Control& control : layout) {
        if (widget->objectName() == QLatin1String(control.name))
            return control.font;
    }
    return widget->font().pointSizeF();
}

} // namespace

Q_DECLARE_METATYPE(Switch)

class ColourSchemesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form1> form;
    QPalette desktop;
    QStringList unreadable;

    // Notes every text of the window whose contrast on the pixels falls short.
    void Measure(QWidget* window, const QString& state, std::span<const Control> layout = {})
    {
        const QImage shown = window->grab().toImage();
        for (const test::TextArea& area : test::TextAreas(window)) {
            const test::MeasuredText text = test::MeasureText(shown, area.rect);
            const double needed = DesignedPoints(area.widget, layout) >= 18 ? 3 : 4.5;
            if (text.contrast < needed) {
                unreadable << QStringLiteral("%1 %2 (%3): %4 on %5 at %6:1")
                                  .arg(state, area.widget->objectName(),
                                      area.widget->metaObject()->className(), text.text.name(),
                                      text.background.name())
                                  .arg(text.contrast, 0, 'f', 2);
            }
        }
    }
    QWidget* OpenAbout()
    {
        QTest::mouseClick(form->findChild<QWidget*>("CommandAbout"), Qt::LeftButton);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == QLatin1String(about::caption))
                return QTest::qWaitForWindowActive(window) ? window : nullptr;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        desktop = QApplication::palette();
    }
    void cleanup()
    {
        form.reset();
        QApplication::setPalette(desktop);
        unreadable.clear();
    }

    // Where the desktop is dark, the windows take the light scheme that Qt itself
    // draws in when no desktop gives one, as this test starts.
    void darkDesktopsGetQtsOwnLightScheme()
    {
        QApplication::setPalette(SchemePalette(breezeDark));
        const QPalette normal = NormalPalette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            for (const QPalette::ColorGroup group :
                {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                const auto colorRole = static_cast<QPalette::ColorRole>(role);
                QCOMPARE(normal.color(group, colorRole).rgba(), desktop.color(group, colorRole).rgba());
            }
        }
    }

    void everyTextIsReadable_data()
    {
        QTest::addColumn<QPalette>("scheme");
        QTest::addColumn<Switch>("when");
        QTest::newRow("light") << QApplication::palette() << Switch::AtStart;
        QTest::newRow("Breeze Dark") << SchemePalette(breezeDark) << Switch::AtStart;
        QTest::newRow("Breeze Dark, switched to") << SchemePalette(breezeDark) << Switch::WhileOpen;
        QTest::newRow("Adwaita dark") << SchemePalette(adwaitaDark) << Switch::AtStart;
        QTest::newRow("Adwaita dark, switched to") << SchemePalette(adwaitaDark) << Switch::WhileOpen;
    }
    void everyTextIsReadable()
    {
        QFETCH(QPalette, scheme);
        QFETCH(Switch, when);
        if (when == Switch::AtStart)
            QApplication::setPalette(scheme);
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QWidget* about = OpenAbout();
        QVERIFY(about);
        if (when == Switch::WhileOpen)
            QApplication::setPalette(scheme);

        Measure(about, QStringLiteral("About"), about::controls);
        Measure(form.get(), QStringLiteral("empty, inactive"), form1::controls);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(!test::CatchMessage(
            [this] { QTest::mouseClick(form->findChild<QWidget*>("Command1"), Qt::LeftButton); }));
        Measure(form.get(), QStringLiteral("results"), form1::controls);

        form->findChild<QLineEdit*>("Text2")->setText(QStringLiteral("400"));
        const auto shown = test::CatchMessage(
            [this] { QTest::mouseClick(form->findChild<QWidget*>("Command1"), Qt::LeftButton); },
            [this](QMessageBox& box) {
                QVERIFY(QTest::qWaitForWindowExposed(&box));
                Measure(&box, QStringLiteral("message box"));
                Measure(form.get(), QStringLiteral("warning, behind the box"), form1::controls);
            });
        QVERIFY(shown);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(ColourSchemesTest)
#include "colour_schemes_test.moc"
