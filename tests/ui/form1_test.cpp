// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the main window: layout, texts, Calculer, the warning, the keyboard.
#include "calc/failure_texts.h"
#include "calc/loan_figures.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "tests/ui/message_catcher.h"
#include "ui/figure_label.h"
#include "ui/form1.h"
#include "ui/form1_layout.h"
#include "ui/qt_translation.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <memory>

using namespace morvanel;

namespace {

const char* const resultNames[] = {"Label5", "Label7", "Label9", "Label14", "Label16"};
const char* const figureNames[] = {"Label5", "Label7", "Label9", "Label14", "Label16", "Label11", "Label13"};

// A label as the value labels were before they showed figures: plain text, wrapped.
QImage PlainLabelPicture(const QLabel& like, const QString& text)
{
    QLabel plain(text);
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(true);
    plain.setAlignment(like.alignment());
    plain.setFont(like.font());
    plain.setPalette(like.palette());
    plain.setAutoFillBackground(true);
    plain.resize(like.size());
    return plain.grab().toImage();
}

// What a menu draws for an action: its text, and its shortcut after a tab
// where the menu shows it.
QString MenuItemText(const QMenu& menu, const QAction* action)
{
    struct Peek : QMenu {
        static auto InitStyleOption() { return &Peek::initStyleOption; }
    };
    QStyleOptionMenuItem option;
    (menu.*Peek::InitStyleOption())(&option, action);
    return option.text;
}

// The bands of rows that hold dark pixels: the lines of text drawn.
QList<std::pair<int, int>> InkBands(const QImage& picture)
{
    QList<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = 0; y < picture.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < picture.width() && !ink; ++x)
            ink = qGray(picture.pixel(x, y)) < 96;
        if (ink && !inBand)
            bands.append({y, y});
        if (ink)
            bands.back().second = y;
        inBand = ink;
    }
    return bands;
}

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form1> form;

    template <typename T = QWidget> T* Get(const char* name) const
    {
        T* control = form->findChild<T*>(name);
        Q_ASSERT(control);
        return control;
    }
    QString Text(const char* label) const { return Get<QLabel>(label)->text(); }
    QStringList Results() const
    {
        QStringList texts;
        for (const char* name : resultNames)
            texts << Text(name);
        return texts;
    }
    void Enter(const QString& capital, const QString& payment, const QString& duration)
    {
        Get<QLineEdit>("Text1")->setText(capital);
        Get<QLineEdit>("Text2")->setText(payment);
        Get<QLineEdit>("Text3")->setText(duration);
    }
    std::optional<test::ShownMessage> Calculate(const std::function<void(QMessageBox&)>& inspect = {})
    {
        return test::CatchMessage([this] { QTest::mouseClick(Get("Command1"), Qt::LeftButton); }, inspect);
    }
    // Types the text as keys, accented letters included.
    static void Type(QWidget* widget, const QString& text)
    {
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
    // Types over the unit list's field, ends with Enter and leaves the list.
    void TypeUnit(const QString& unit)
    {
        auto* multi = Get<QComboBox>("Multi");
        multi->setFocus();
        multi->lineEdit()->selectAll();
        QTest::keyClick(multi, Qt::Key_Backspace);
        Type(multi, unit);
        QTest::keyClick(multi, Qt::Key_Return);
        Get("Text1")->setFocus();
    }
    QWidget* Tab()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(TranslateQtTexts()); }
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    // At 1740, 2220 twips from the screen's corner where the screen holds it,
    // else moved only as far as it must. The screens of the tests, in pixels
    // (device pixels over the scale factor).
    void layoutFollowsTheTwipsTable()
    {
        struct Placing {
            QSize screen;
            std::optional<QPoint> corner; // none: wherever the top-left corner is on the screen
        };
        const Placing placings[] = {
            {{800, 800}, QPoint(116, 148)}, // offscreen's own screen
            {{1280, 1024}, QPoint(116, 148)},
            {{640, 512}, QPoint(10, 86)}, // 1280 x 1024 at QT_SCALE_FACTOR=2
            {{400, 400}, {}},             // offscreen's at QT_SCALE_FACTOR=2: smaller than the window
        };
        const QRect screen = form->screen()->availableGeometry();
        const auto placing = std::ranges::find(placings, screen.size(), &Placing::screen);
        QVERIFY2(placing != std::end(placings),
            qPrintable(QStringLiteral("screen of %1 x %2").arg(screen.width()).arg(screen.height())));
        QCOMPARE(form->size(), QSize(630, 426));
        if (placing->corner)
            QCOMPARE(form->geometry().topLeft(), *placing->corner);
        else
            QVERIFY(screen.contains(form->geometry().topLeft()));
        QCOMPARE(form->windowTitle(), QStringLiteral("Morvanel"));
        for (const Control& control : form1::controls) {
            QWidget* widget = Get(control.name);
            QCOMPARE(widget->parentWidget()->objectName(), QString(control.parent ? control.parent : ""));
            QCOMPARE(widget->geometry(), PixelRect(control.left, control.top, control.width, control.height));
        }
        // Two conversions checked by hand: the warning panel and the unit list.
        QCOMPARE(Get("Frame4")->geometry(), QRect(8, 168, 257, 169));
        QCOMPARE(Get("Multi")->geometry(), QRect(160, 120, 97, 24));
    }

    void coloursAreReadBlueGreenRed()
    {
        const auto background = [this](const char* name, QPalette::ColorRole role = QPalette::Window) {
            return Get(name)->palette().color(role);
        };
        QCOMPARE(form->palette().color(QPalette::Window), QColor(192, 255, 192));
        QCOMPARE(background("Frame1"), QColor(255, 255, 192));
        QCOMPARE(background("Label7"), QColor(255, 255, 192));
        QCOMPARE(background("Text1", QPalette::Base), QColor(255, 128, 0));
        QCOMPARE(background("Multi", QPalette::Base), QColor(255, 128, 0));
        QCOMPARE(background("Label13"), QColor(255, 128, 0));
        QCOMPARE(background("Frame3"), QColor(255, 192, 128));
        QCOMPARE(background("Label9"), QColor(255, 192, 128));
        QCOMPARE(background("Label16"), QApplication::palette().color(QPalette::Button));
        QCOMPARE(background("Picture2"), QApplication::palette().color(QPalette::Base));
    }

    void fontsAreSetOnEntriesAndButtons()
    {
        const double entry = Get("Text3")->font().pointSizeF();
        const double button = Get("CommandAbout")->font().pointSizeF();
        const double window = Get("Label17")->font().pointSizeF();
        QCOMPARE(Get("Multi")->font().pointSizeF(), entry);
        QCOMPARE(Get("Command1")->font().pointSizeF(), button);
        // The same factor turns each designed size into the one used.
        QCOMPARE(entry / 9.75, window / 8);
        QCOMPARE(button / 13.5, window / 8);
        QVERIFY(!Get("Text1")->font().bold());
    }

    // Run with QT_SCALE_FACTOR=2: two device pixels to a pixel.
    void pixelArtStaysSharpWhenEnlarged()
    {
        if (form->devicePixelRatio() != 2)
            QSKIP("needs two device pixels to a pixel");
        for (const char* name : {"Picture1", "Picture2"}) {
            const QImage shown = Get(name)->grab().toImage();
            QCOMPARE(shown.size(), Get(name)->size() * 2);
            for (int y = 0; y < shown.height(); y += 2) {
                for (int x = 0; x < shown.width(); x += 2) {
                    const QRgb pixel = shown.pixel(x, y);
                    QVERIFY2(shown.pixel(x + 1, y) == pixel && shown.pixel(x, y + 1) == pixel
                            && shown.pixel(x + 1, y + 1) == pixel,
                        qPrintable(QStringLiteral("%1 smoothed at %2, %3").arg(name).arg(x).arg(y)));
                }
            }
        }
    }

    void startsEmptyWithTheStartValues()
    {
        QCOMPARE(Get<QLineEdit>("Text1")->text(), QStringLiteral("50000"));
        QCOMPARE(Get<QLineEdit>("Text2")->text(), QStringLiteral("480"));
        QCOMPARE(Get<QLineEdit>("Text3")->text(), QStringLiteral("120"));
        auto* multi = Get<QComboBox>("Multi");
        QCOMPARE(multi->currentText(), QStringLiteral("mois"));
        QCOMPARE(multi->count(), 2);
        QCOMPARE(multi->itemText(0), QStringLiteral("année"));
        QCOMPARE(multi->itemText(1), QStringLiteral("mois"));
        QVERIFY(Get("Frame4")->isHidden());
        QCOMPARE(Results(), QStringList(5, QString()));
        QVERIFY(Text("Label11").isEmpty() && Text("Label13").isEmpty());
        QCOMPARE(Text("Label2"), QStringLiteral("Montant de la\r\nMensualité"));
        QCOMPARE(Text("Label10"), QStringLiteral("La mensualité doit être supérieure à :"));
        QCOMPARE(Text("Label12"), QStringLiteral("ou le nombre de mensualités\r\n doit être supérieur à : "));
        QCOMPARE(QApplication::focusWidget(), Get("Text1"));
    }

    void calculerShowsTheResultsInTheLocale()
    {
        QVERIFY(!Calculate());
        QCOMPARE(Results(), (QStringList{"2,8783", "92", "480,00", "7600,00", "15,2000"}));
        QVERIFY(Get("Frame4")->isHidden());

        QLocale::setDefault(QLocale::c());
        QVERIFY(!Calculate());
        QCOMPARE(Text("Label5"), QStringLiteral("2.8783"));
    }

    void warningShowsThePanelAndTheMessage()
    {
        QVERIFY(!Calculate());
        Enter("50000", "400", "120");
        const auto shown = Calculate();
        QVERIFY(shown);
        QCOMPARE(shown->title, QStringLiteral("Paramètres de l'emprunt"));
        QCOMPARE(shown->text, QString::fromStdString(WarningMessage(417, 126)));
        QCOMPARE(shown->icon, QMessageBox::NoIcon);
        QCOMPARE(shown->buttonCount, 1);
        QCOMPARE(shown->modality, Qt::ApplicationModal);
        QVERIFY(Get("Frame4")->isVisible());
        QCOMPARE(Text("Label11"), QStringLiteral("417"));
        QCOMPARE(Text("Label13"), QStringLiteral("126"));
        QCOMPARE(Results(), QStringList(5, QString()));

        Enter("48000", "400", "120");
        QCOMPARE(Calculate()->text, QString::fromStdString(WarningMessage(401, 121)));

        Enter("50000", "480", "120");
        QVERIFY(!Calculate());
        QVERIFY(Get("Frame4")->isHidden());
        QVERIFY(Text("Label11").isEmpty() && Text("Label13").isEmpty());
        QCOMPARE(Text("Label7"), QStringLiteral("92"));
    }

    // Qt's line edits keep 32767 characters unless told otherwise.
    void entriesTakeAnyLength()
    {
        const QString capital = QString(100'000, '0') + "50000";
        Enter(capital, "480", "120");
        QCOMPARE(Get<QLineEdit>("Text1")->text().size(), capital.size());
        QVERIFY(!Calculate());
        QCOMPARE(Text("Label5"), QStringLiteral("2,8783"));

        auto* duration = Get<QLineEdit>("Text3");
        duration->selectAll();
        duration->insert(QString(40'000, '0') + "120"); // as a paste does
        QCOMPARE(duration->text().size(), 40'003);
    }

    void unitFollowsPicks()
    {
        auto* multi = Get<QComboBox>("Multi");
        multi->setFocus();
        QTest::keyClick(multi, Qt::Key_Up); // picks "année"
        QCOMPARE(multi->currentText(), QStringLiteral("année"));
        Enter("50000", "480", "10");
        QVERIFY(!Calculate());
        QCOMPARE(Results(), (QStringList{"2,8783", "92", "480,00", "7600,00", "15,2000"}));
        QVERIFY(!Calculate()); // the factor stays for the next calculation
        QCOMPARE(Text("Label14"), QStringLiteral("7600,00"));

        multi->setFocus();
        QTest::keyClick(multi, Qt::Key_Down); // picks "mois"
        QTest::keyClick(multi, Qt::Key_Down); // nothing below it
        Enter("50000", "480", "120");
        QVERIFY(!Calculate());
        QCOMPARE(Text("Label7"), QStringLiteral("92"));
    }

    // What the unit list shows after "Calculer" is the unit computed with:
    // 200 000 repaid by 1 154,79 a month for 240 months costs 77 149,60, for
    // 240 years 3 125 795,20.
    void calculerUsesTheUnitShown_data()
    {
        QTest::addColumn<bool>("pickYears"); // "année" picked from the list first
        QTest::addColumn<QString>("typed");  // typed over the list's field
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("charges");
        const auto row = [](const char* name, bool pickYears, const char* typed, const char* duration,
                             const char* shown, const char* charges) {
            QTest::newRow(name) << pickYears << QString::fromUtf8(typed) << duration
                                << QString::fromUtf8(shown) << charges;
        };
        row("mois typed over a picked année", true, "mois", "240", "mois", "77149,60");
        row("année typed over mois", false, "année", "20", "année", "77149,60");
        row("ANS typed", false, "ANS", "20", "année", "77149,60");
        row("an typed", false, "an", "20", "année", "77149,60");
        row("Années typed", false, "Années", "20", "année", "77149,60");
        row("Mois with blanks typed over année", true, " Mois ", "240", "mois", "77149,60");
        row("another word gives way to année", true, "semaines", "240", "année", "3125795,20");
        row("another word gives way to mois", false, "trimestres", "240", "mois", "77149,60");
        row("an emptied field gives way to mois", false, "", "240", "mois", "77149,60");
    }
    void calculerUsesTheUnitShown()
    {
        QFETCH(bool, pickYears);
        QFETCH(QString, typed);
        QFETCH(QString, duration);
        QFETCH(QString, shown);
        QFETCH(QString, charges);
        auto* multi = Get<QComboBox>("Multi");
        if (pickYears) {
            multi->setFocus();
            QTest::keyClick(multi, Qt::Key_Up);
        }
        TypeUnit(typed);
        QCOMPARE(multi->currentText(), typed); // typing alone changes nothing shown
        Enter("200000", "1154,79", duration);
        QVERIFY(!Calculate());
        QCOMPARE(multi->currentText(), shown);
        QCOMPARE(multi->lineEdit()->text(), shown);
        QCOMPARE(Text("Label14"), charges);
        QCOMPARE(multi->count(), 2);
        // The unit taken stays in force for the next calculation.
        QVERIFY(!Calculate());
        QCOMPARE(multi->currentText(), shown);
        QCOMPARE(Text("Label14"), charges);
    }

    void enterInAnEntryCalculatesNothing()
    {
        QTest::keyClick(Get("Text2"), Qt::Key_Return);
        QTest::keyClick(Get("Text3"), Qt::Key_Enter);
        QVERIFY(Text("Label5").isEmpty());
        QTest::keyClick(Get("Text1"), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        // A focused button is pressed from the keyboard.
        Get("Command1")->setFocus();
        QTest::keyClick(Get("Command1"), Qt::Key_Space);
        QCOMPARE(Text("Label7"), QStringLiteral("92"));
    }

    void tabOrderEndsOnTheUnitList()
    {
        const QList<QWidget*> hidden{
            Get("Text2"), Get("Text3"), Get("Command1"), Get("CommandAbout"), Get("Multi"), Get("Text1")};
        for (QWidget* expected : hidden)
            QCOMPARE(Tab(), expected);

        Enter("50000", "400", "120");
        QVERIFY(Calculate());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Get("Text3")->setFocus();
        const QList<QWidget*> shown{Get("Command1"), Get("Picture1"), Get("Picture2"), Get("CommandAbout"),
            Get("Multi"), Get("Text1")};
        for (QWidget* expected : shown)
            QCOMPARE(Tab(), expected);
    }

    void failuresSayWhatToChange_data()
    {
        QTest::addColumn<QString>("capital");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QString>("minPayment");
        QTest::addColumn<QString>("minCount");

        const auto failure = [](RateStatus status) { return QString::fromUtf8(RateFailureMessage(status)); };
        QTest::newRow("capital 0") << "0"
                                   << "480"
                                   << "120" << failure(RateStatus::ZeroCapital) << false << ""
                                   << "";
        QTest::newRow("pass limit") << "50000"
                                    << "416,70"
                                    << "120" << failure(RateStatus::PassLimit) << false << ""
                                    << "";
        QTest::newRow("charges below the power's precision")
            << "50000"
            << "416.666666666667"
            << "120" << failure(RateStatus::ChargesTooSmall) << false << ""
            << "";
        const QString capitalTooLarge = "Le capital emprunté est trop grand pour être calculé.\r\nSaisissez "
                                        "un capital emprunté plus petit.";
        // Below zero, the entry is named and nothing is computed.
        QTest::newRow("capital below zero")
            << "-200 000"
            << "1154,79"
            << "240"
            << "Le capital emprunté doit être positif.\r\nSaisissez un capital emprunté supérieur à zéro."
            << false << ""
            << "";
        QTest::newRow("payment below zero")
            << "200000"
            << "-1 154,79"
            << "240"
            << "La mensualité doit être positive.\r\nSaisissez une mensualité supérieure à zéro." << false
            << ""
            << "";
        QTest::newRow("duration below zero")
            << "200000"
            << "1154,79"
            << "-20"
            << "La durée de l'emprunt doit être positive.\r\nSaisissez une durée supérieure à zéro." << false
            << ""
            << "";
        QTest::newRow("capital beyond a double") << "1" + QString(400, '0') << "480"
                                                 << "120" << capitalTooLarge << false << ""
                                                 << "";
        QTest::newRow("capital with an exponent beyond a double") << "1e400"
                                                                  << "480"
                                                                  << "120" << capitalTooLarge << false << ""
                                                                  << "";
        QTest::newRow("payment empty")
            << "50000"
            << ""
            << "120" << QString::fromStdString(WarningMessage(417, NAN)) << true << "417"
            << "Mensualité nulle !";
        QTest::newRow("duration 0") << "50000"
                                    << "480"
                                    << "0" << QString::fromStdString(WarningMessage(NAN, 105)) << true
                                    << "Durée nulle !"
                                    << "105";
    }

    void failuresSayWhatToChange()
    {
        QFETCH(QString, capital);
        QFETCH(QString, payment);
        QFETCH(QString, duration);
        QFETCH(QString, message);
        QFETCH(bool, panel);
        QFETCH(QString, minPayment);
        QFETCH(QString, minCount);

        QVERIFY(!Calculate()); // figures from an earlier loan must not stay
        Enter(capital, payment, duration);
        const auto shown = Calculate();
        QVERIFY(shown);
        QCOMPARE(shown->title, QStringLiteral("Paramètres de l'emprunt"));
        QCOMPARE(shown->text, message);
        QCOMPARE(shown->buttonCount, 1);
        QCOMPARE(shown->modality, Qt::ApplicationModal);
        QVERIFY(!shown->text.contains("inf") && !shown->text.contains("nan"));
        QCOMPARE(Results(), QStringList(5, QString()));
        QCOMPARE(Get("Frame4")->isVisible(), panel);
        QCOMPARE(Text("Label11"), minPayment);
        QCOMPARE(Text("Label13"), minCount);
    }

    void contextMenusAreFrench_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("capital entry") << "Text1";
        QTest::newRow("unit list") << "Multi";
    }
    void contextMenusAreFrench()
    {
        QFETCH(QString, control);
        QWidget* widget = Get(control.toLatin1());
        auto* field = qobject_cast<QLineEdit*>(widget);
        if (!field)
            field = qobject_cast<QComboBox*>(widget)->lineEdit();
        const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        QStringList actions;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                actions << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
        QCOMPARE(actions,
            (QStringList{
                "Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"}));
    }

    void keyNamesAndStandardButtonsAreFrench()
    {
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toString(QKeySequence::NativeText),
            QStringLiteral("Ctrl+Maj+Z"));
        QCOMPARE(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QStringLiteral("Suppr"));
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
        QCOMPARE(buttons.button(QDialogButtonBox::Close)->text(), QStringLiteral("Fermer"));
    }

    void figuresFitOrShowAnEllipsis_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<bool>("tooWide");
        const QString bound308 = QString::fromStdString(NumberText(1e308 / 120));
        const auto row = [](const char* name, const char* label, const QString& figure, bool tooWide) {
            QTest::newRow(name) << label << figure << tooWide;
        };
        row("rate", "Label5", "2,8783", false);
        row("rate too wide", "Label5", "123456789012,3456", true);
        row("passes", "Label7", "32767", false);
        row("passes too wide", "Label7", "1234567890123456", true);
        row("check payment", "Label9", "480,00", false);
        row("check payment too wide", "Label9", QString(40, '9') + ",00", true);
        row("total charges", "Label14", "7600,00", false);
        row("total charges too wide", "Label14", QString::fromStdString(NumberText(1e50)) + ",00", true);
        row("percentage", "Label16", "15,2000", false);
        row("percentage of 1 at 480 for 120", "Label16", "5759900,0000", true);
        row("percentage of 1 at 1000 for 360", "Label16", "35999900,0000", true);
        row("minimum payment", "Label11", "417", false);
        row("minimum payment too wide", "Label11", bound308, true);
        row("minimum count", "Label13", "126", false);
        row("minimum count too wide", "Label13", "208333333333333333333", true);
    }
    void figuresFitOrShowAnEllipsis()
    {
        QFETCH(QString, name);
        QFETCH(QString, figure);
        QFETCH(bool, tooWide);
        auto* label = Get<FigureLabel>(name.toLatin1());
        label->setText(figure);
        const QFontMetrics metrics = label->fontMetrics();
        const int room = label->contentsRect().width();
        QCOMPARE(metrics.horizontalAdvance(figure) > room, tooWide);

        const QString shown = label->ShownText();
        QVERIFY2(metrics.horizontalAdvance(shown) <= room, qPrintable(shown));
        const QChar ellipsis(0x2026);
        if (!tooWide) {
            QCOMPARE(shown, figure);
        } else if (label->alignment() & Qt::AlignRight) {
            QVERIFY2(shown.startsWith(ellipsis) && figure.endsWith(shown.mid(1)), qPrintable(shown));
        } else {
            QVERIFY2(shown.endsWith(ellipsis) && figure.startsWith(shown.chopped(1)), qPrintable(shown));
        }
        QVERIFY(shown.size() > 1);
        // The text drawn is the one shown, drawn as a plain label draws it: a
        // figure that fits looks exactly as before.
        QCOMPARE(label->grab().toImage(), PlainLabelPicture(*label, shown));
        // The whole figure stays the label's text, heard by screen readers.
        QCOMPARE(label->text(), figure);
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), figure);
    }

    void largeEntriesGiveAnElidedPercentage()
    {
        Enter("1", "1000", "360");
        QVERIFY(!Calculate());
        auto* percentage = Get<FigureLabel>("Label16");
        QCOMPARE(percentage->text(), QStringLiteral("35999900,0000"));
        QCOMPARE(percentage->ShownText().front(), QChar(0x2026));
        QVERIFY(percentage->ShownText().endsWith(QStringLiteral("900,0000")));
    }

    void elidedFiguresHaveTheirTooltip()
    {
        auto* percentage = Get<FigureLabel>("Label16");
        const auto hover = [percentage] {
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), percentage->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(percentage, &help);
        };
        percentage->setText(QStringLiteral("5759900,0000"));
        hover();
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("5759900,0000"));
        percentage->setText(QStringLiteral("15,2000"));
        hover();
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void figuresAreCopiedWhole_data()
    {
        QTest::addColumn<QString>("capital");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("figure");
        QTest::newRow("rate") << "50000"
                              << "480"
                              << "120"
                              << "Label5"
                              << "2,8783";
        QTest::newRow("elided percentage") << "1"
                                           << "480"
                                           << "120"
                                           << "Label16"
                                           << "5759900,0000";
        QTest::newRow("bound of a zero duration") << "50000"
                                                  << "480"
                                                  << "0"
                                                  << "Label11"
                                                  << "Durée nulle !";
    }
    void figuresAreCopiedWhole()
    {
        QFETCH(QString, capital);
        QFETCH(QString, payment);
        QFETCH(QString, duration);
        QFETCH(QString, name);
        QFETCH(QString, figure);
        Enter(capital, payment, duration);
        Calculate();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* label = Get<FigureLabel>(name.toLatin1());
        QCOMPARE(label->text(), figure);
        QClipboard* clipboard = QGuiApplication::clipboard();

        // A double-click, from the desktop through the window, selects it all.
        clipboard->clear();
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, label->mapTo(form.get(), QPoint(8, 6)));
        QCOMPARE(QApplication::focusWidget(), label);
        QCOMPARE(label->selectedText(), figure);
        if (clipboard->supportsSelection())
            QCOMPARE(clipboard->text(QClipboard::Selection), figure);
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), figure);

        // The context menu copies it with nothing selected first.
        clipboard->clear();
        label->setSelection(0, 0);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(8, 6), label->mapToGlobal(QPoint(8, 6)));
        QApplication::sendEvent(label, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2); // and all the figures: figuresAreCopiedFromTheKeyboard
        QVERIFY(menu->actions().front()->text().startsWith(QStringLiteral("&Copier\t")));
        menu->actions().front()->trigger();
        menu->close();
        QCOMPARE(clipboard->text(), figure);

        // A part of an elided figure dragged over stands for all of it.
        if (label->ShownText() != figure) {
            label->setSelection(0, 0);
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(label->width() - 20, 6));
            QTest::mouseMove(label, QPoint(label->width() - 8, 6));
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 8, 6));
            QCOMPARE(label->selectedText(), figure);
        }
    }

    void figuresTakeTheFocusOnAClickOnly()
    {
        for (const char* name : figureNames)
            QCOMPARE(Get(name)->focusPolicy(), Qt::ClickFocus);
        QVERIFY(!Calculate());
        Get("Text1")->setFocus();
        const QList<QWidget*> round{
            Get("Text2"), Get("Text3"), Get("Command1"), Get("CommandAbout"), Get("Multi"), Get("Text1")};
        for (QWidget* expected : round)
            QCOMPARE(Tab(), expected);
        // From a clicked figure, Tab goes on by tab index.
        QTest::mouseClick(Get("Label5"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Get("Label5"));
        QCOMPARE(Tab(), Get("CommandAbout"));

        Enter("50000", "400", "120");
        QVERIFY(Calculate());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(Get("Label11"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Get("Label11"));
        QCOMPARE(Tab(), Get("Picture1"));
    }

    void warningBoxShowsEveryLineOfLongBounds()
    {
        Enter("1" + QString(308, '0'), "480", "120");
        QRect frame;
        QRect screen;
        QRect prompt;
        QSize box;
        QImage picture;
        int digitsWidth = 0;
        const auto shown = Calculate([&](QMessageBox& shownBox) {
            auto* label = shownBox.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            frame = shownBox.frameGeometry();
            screen = shownBox.screen()->availableGeometry();
            box = shownBox.size();
            prompt = label->geometry();
            picture = label->grab().toImage();
            digitsWidth = label->fontMetrics().horizontalAdvance(Text("Label11"));
        });
        QVERIFY(shown);
        LoanFigures figures;
        figures.unitFactor = 1;
        ReadEntries(figures, "1" + std::string(308, '0'), "480", "120");
        const Bounds bounds = WarningBounds(figures);
        QCOMPARE(shown->text, QString::fromStdString(WarningMessage(bounds.minPayment, bounds.minCount)));
        QCOMPARE(shown->title, QStringLiteral("Paramètres de l'emprunt"));
        QCOMPARE(shown->icon, QMessageBox::NoIcon);
        QCOMPARE(shown->buttonCount, 1);
        QCOMPARE(shown->modality, Qt::ApplicationModal);

        QVERIFY2(screen.contains(frame),
            qPrintable(QStringLiteral("box at %1, %2, %3 x %4")
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())));
        QVERIFY(QRect(QPoint(0, 0), box).contains(prompt));
        // Each bound wraps over at least this many lines; the other four lines
        // with text take one each.
        const int boundLines = (digitsWidth + prompt.width() - 1) / prompt.width();
        QVERIFY(boundLines > 1);
        const auto bands = InkBands(picture);
        QVERIFY2(bands.size() >= 3 + 2 * boundLines, qPrintable(QString::number(bands.size())));
        QVERIFY(bands.back().second < picture.height() - 1); // the last line is not cut
    }

    void warningPanelTextsFit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // empty: the label's own caption
        const auto missing = BoundLabels({NAN, NAN});
        const auto tiny = BoundLabels({INFINITY, INFINITY});
        QTest::newRow("Label10 caption") << "Label10" << QString();
        QTest::newRow("Label12 caption") << "Label12" << QString();
        QTest::newRow("zero duration") << "Label11" << QString::fromStdString(missing[0]);
        QTest::newRow("duration too short") << "Label11" << QString::fromStdString(tiny[0]);
        QTest::newRow("zero payment") << "Label13" << QString::fromStdString(missing[1]);
        QTest::newRow("payment too small") << "Label13" << QString::fromStdString(tiny[1]);
    }
    void warningPanelTextsFit()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto* label = Get<QLabel>(name.toLatin1());
        if (!text.isEmpty())
            label->setText(text);
        QVERIFY(!label->text().isEmpty());
        const QRect room(QPoint(0, 0), label->size());
        const int wrap = label->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect needed
            = label->fontMetrics().boundingRect(room, Qt::AlignLeft | Qt::AlignTop | wrap, label->text());
        QVERIFY2(room.contains(needed),
            qPrintable(QStringLiteral("%1 needs %2 x %3 in %4 x %5")
                           .arg(label->text())
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height())));
        if (auto* figure = dynamic_cast<FigureLabel*>(label))
            QCOMPARE(figure->ShownText(), text);
    }

    // What the accessibility bridge hands to a screen reader.
    void screenReadersHearNamesAndCaptions()
    {
        const auto heard = [this](const char* name, QAccessible::Text text = QAccessible::Name) {
            return QAccessible::queryAccessibleInterface(Get(name))->text(text);
        };
        QCOMPARE(heard("Text1"), QStringLiteral("Capital emprunté"));
        QCOMPARE(heard("Text2"), QStringLiteral("Montant de la mensualité"));
        QCOMPARE(heard("Text3"), QStringLiteral("Durée de l'emprunt"));
        QCOMPARE(heard("Picture1"), QStringLiteral("Visage perplexe"));
        QCOMPARE(heard("Picture2"), QStringLiteral("Visage souriant"));
        QCOMPARE(heard("Command1"), QStringLiteral("Calculer"));
        QCOMPARE(heard("CommandAbout"), QStringLiteral("A Propos"));
        // A frame inside a frame keeps its own caption.
        QCOMPARE(heard("Frame3"), QStringLiteral("Vérification de la Mensualité"));
        QCOMPARE(heard("Frame4"), QStringLiteral("Attention !"));
        // The unit list is labelled by the duration's caption (and by its frame).
        QStringList labels;
        for (const auto& label :
            QAccessible::queryAccessibleInterface(Get("Multi"))->relations(QAccessible::Label))
            labels << label.first->text(QAccessible::Name);
        QVERIFY2(labels.contains(QStringLiteral("Durée de l'emprunt")), qPrintable(labels.join(" | ")));

        QVERIFY(Calculate() == std::nullopt);
        QCOMPARE(heard("Label5"), QStringLiteral("2,8783"));
        QCOMPARE(heard("Label5", QAccessible::Description), QStringLiteral("Taux Effectif Global en % l'an"));
        QCOMPARE(heard("Label16"), QStringLiteral("15,2000"));
        QCOMPARE(heard("Label16", QAccessible::Description), QStringLiteral("% du capital emprunté"));
        Enter("50000", "100", "120");
        QVERIFY(Calculate());
        QCOMPARE(heard("Label11"), QStringLiteral("417"));
        QCOMPARE(heard("Label11", QAccessible::Description),
            QStringLiteral("La mensualité doit être supérieure à"));
    }

    // Qt 6.4's interface of a line edit gives empty text-attribute runs and
    // loops for ever on the word at the end of its text.
    void entriesAreReadWhole_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("capital") << "Text1"
                                 << "200 000";
        QTest::newRow("payment") << "Text2"
                                 << "1154,79";
        QTest::newRow("duration") << "Text3"
                                  << "240";
        QTest::newRow("empty duration") << "Text3" << QString();
        QTest::newRow("capital after a blank") << "Text1"
                                               << " 50 000 euros";
    }
    void entriesAreReadWhole()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        auto* field = Get<QLineEdit>(entry.toLatin1());
        field->setText(text);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(heard->role(), QAccessible::EditableText);
        QVERIFY(heard->state().editable && heard->state().focusable);
        QAccessibleTextInterface* reading = heard->textInterface();
        QVERIFY(reading && heard->editableTextInterface());
        const int length = static_cast<int>(text.size());
        QCOMPARE(reading->characterCount(), length);
        QCOMPARE(reading->text(0, length), text);
        int start = -3;
        int end = -3;
        reading->attributes(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, length));
        for (const auto boundary : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            for (const int offset : {length, -1}) {
                QCOMPARE(reading->textAtOffset(offset, boundary, &start, &end), QString());
                QCOMPARE(std::pair(start, end), length ? std::pair(length, length) : std::pair(-1, -1));
            }
        }
        if (text.isEmpty())
            return;
        // The last word, from its start, and at the cursor (offset -2).
        const int last = static_cast<int>(text.lastIndexOf(u' ') + 1);
        QCOMPARE(reading->textAtOffset(last, QAccessible::WordBoundary, &start, &end), text.mid(last));
        QCOMPARE(std::pair(start, end), std::pair(last, length));
        field->setCursorPosition(0);
        QCOMPARE(reading->textAtOffset(-2, QAccessible::SentenceBoundary, &start, &end), text);
        // Where each character is drawn, and back.
        const QRect entryOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
        for (int offset = 0; offset < length; ++offset) {
            const QRect drawn = reading->characterRect(offset);
            QVERIFY2(entryOnScreen.contains(drawn) && !drawn.isEmpty(), qPrintable(QString::number(offset)));
            QCOMPARE(reading->offsetAtPoint(drawn.center() - QPoint(drawn.width() / 4, 0)), offset);
        }
        // Edited through the interface as through the keyboard.
        heard->editableTextInterface()->replaceText(0, 1, QStringLiteral("9"));
        QCOMPARE(field->text(), "9" + text.mid(1));
        QVERIFY(field->isUndoAvailable());
    }

    // Qt names an empty label after its frame: "Calcul du Taux Effectif
    // Global" for the rate, "Attention !" for a bound.
    void emptyFiguresAreNamedByTheirCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("figure");
        const auto row = [](const char* name, const char* caption, const char* figure) {
            QTest::newRow(name) << name << caption << figure;
        };
        row("Label5", "Taux Effectif Global en % l'an", "2,8783");
        row("Label7", "Nb d'Itérations du calcul", "92");
        row("Label9", "Vérification de la Mensualité", "480,00");
        row("Label14", "Total des Frais (Intérêts + Assurance + Frais dossier + ...)", "7600,00");
        row("Label16", "% du capital emprunté", "15,2000");
        row("Label11", "La mensualité doit être supérieure à", "417");
        row("Label13", "ou le nombre de mensualités doit être supérieur à", "126");
    }
    void emptyFiguresAreNamedByTheirCaption()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, figure);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(Get(name.toLatin1()));
        const bool bound = name == "Label11" || name == "Label13";
        const auto check = [&](const QString& shown) {
            QCOMPARE(Text(name.toLatin1()), shown);
            QCOMPARE(heard->text(QAccessible::Name), shown.isEmpty() ? caption : shown);
            QCOMPARE(heard->text(QAccessible::Description), caption);
            QVERIFY(heard->text(QAccessible::Value).isEmpty());
            QCOMPARE(heard->role(), QAccessible::StaticText);
        };
        check(QString()); // at start
        QVERIFY(!Calculate());
        check(bound ? QString() : figure);
        Enter("50000", "400", "120");
        QVERIFY(Calculate());
        check(bound ? figure : QString());
    }

    void figuresAreCopiedFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("copied"); // empty: the clipboard keeps what it had
        QTest::newRow("results") << "480"
                                 << "Taux Effectif Global en % l'an\t2,8783\n"
                                    "Nb d'Itérations du calcul\t92\n"
                                    "Vérification de la Mensualité\t480,00\n"
                                    "Total des Frais (Intérêts + Assurance + Frais dossier + ...)\t7600,00\n"
                                    "% du capital emprunté\t15,2000";
        QTest::newRow("warning") << "400"
                                 << "La mensualité doit être supérieure à\t417\n"
                                    "ou le nombre de mensualités doit être supérieur à\t126";
        QTest::newRow("no rate found") << "416,70" << QString();
        QTest::newRow("nothing calculated") << QString() << QString();
    }
    void figuresAreCopiedFromTheKeyboard()
    {
        QFETCH(QString, payment);
        QFETCH(QString, copied);
        // The menu shows the shortcut even where the desktop leaves shortcuts
        // out of context menus.
        QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus);
        const auto restore = qScopeGuard(
            [] { QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false); });
        if (!payment.isEmpty()) {
            Enter("50000", payment, "120");
            Calculate();
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString before = QStringLiteral("ce qui était là");
        const QString expected = copied.isEmpty() ? before : copied;
        // From every control that takes the focus, the figures included.
        const QList<QWidget*> focused{Get("Text1"), Get("Text2"), Get("Text3"), Get("Command1"),
            Get("CommandAbout"), Get("Multi"), Get("Label5"), Get("Label11")};
        for (QWidget* widget : focused) {
            if (!widget->isVisible())
                continue; // the panel's figure while the panel is hidden
            clipboard->setText(before);
            widget->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(
                clipboard->text() == expected, qPrintable(widget->objectName() + ": " + clipboard->text()));
            QCOMPARE(QApplication::focusWidget(), widget);
        }
        QCOMPARE(Get<QLineEdit>("Text2")->text(), payment.isEmpty() ? QStringLiteral("480") : payment);

        // From a figure's context menu.
        auto* figure = Get<FigureLabel>(payment == "400" ? "Label13" : "Label9");
        if (figure->text().isEmpty())
            return; // an empty figure has no menu
        clipboard->setText(before);
        QContextMenuEvent menuEvent(
            QContextMenuEvent::Mouse, QPoint(8, 6), figure->mapToGlobal(QPoint(8, 6)));
        QApplication::sendEvent(figure, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QAction* all = menu->actions().back();
        QCOMPARE(all->text(), QStringLiteral("Copier &tous les chiffres"));
        QCOMPARE(all->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Maj+C"));
        QCOMPARE(MenuItemText(*menu, all), QStringLiteral("Copier &tous les chiffres\tCtrl+Maj+C"));
        all->trigger();
        menu->close();
        QCOMPARE(clipboard->text(), expected);
    }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
