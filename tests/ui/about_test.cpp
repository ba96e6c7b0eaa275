// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the About window: layout, opening and closing, the mail link.
#include "tests/ui/message_catcher.h"
#include "tests/ui/private_desktop.h"
#include "ui/about.h"
#include "ui/about_layout.h"
#include "ui/announcement.h"
#include "ui/build_settings.h"
#include "ui/form1.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace morvanel;

namespace {

QList<QWidget*> AboutWindows()
{
    QList<QWidget*> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == QLatin1String(about::caption))
            open << window;
    }
    return open;
}

enum class Closing { OkButton, TitleBar };

const QString mailEntry = QStringLiteral("data/applications/courrier.desktop");

// Stands in for the desktop's mail program: an entry whose program, a script
// of the test's, keeps every link that it is started with.
class MailCatcher {
public:
    explicit MailCatcher(test::PrivateDesktop& desktop, const QByteArray& extra = {})
        : links(desktop.Path(QStringLiteral("links")))
    {
        const QString program = desktop.Path(QStringLiteral("courrier.sh"));
        desktop.Write(QStringLiteral("courrier.sh"),
            "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(links) + "'\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        desktop.Write(mailEntry,
            "[Desktop Entry]\nType=Application\nName=Courrier\nExec=\"" + QFile::encodeName(program)
                + "\" %u\nMimeType=x-scheme-handler/mailto;\n" + extra);
    }

    QList<QUrl> Links() const
    {
        QFile file(links);
        QList<QUrl> kept;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    kept << QUrl(QString::fromUtf8(line));
            }
        }
        return kept;
    }

private:
    QString links;
};

// Long enough for a link handed over by mistake to arrive.
constexpr int settling = 300;

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::PrivateDesktop> desktop;
    std::unique_ptr<Form1> form;

    QWidget* OpenAbout()
    {
        QTest::mouseClick(form->findChild<QWidget*>("CommandAbout"), Qt::LeftButton);
        const QList<QWidget*> open = AboutWindows();
        if (open.size() != 1)
            return nullptr;
        return QTest::qWaitForWindowActive(open.front()) ? open.front() : nullptr;
    }
    template <typename T = QWidget> static T* Get(QWidget* window, const char* name)
    {
        T* control = window->findChild<T*>(name);
        Q_ASSERT(control);
        return control;
    }
    static void Close(QWidget* window, Closing how)
    {
        if (how == Closing::OkButton)
            QTest::mouseClick(Get(window, "CommandOK"), Qt::LeftButton);
        else
            window->windowHandle()->close(); // what the title bar's close button asks
    }

private Q_SLOTS:
    void init()
    {
        // A desktop with a mail program, whatever this machine has.
        desktop = std::make_unique<test::PrivateDesktop>();
        desktop->Write(mailEntry, test::MailEntry());
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup()
    {
        form.reset();
        QTRY_VERIFY(AboutWindows().isEmpty());
        desktop.reset();
    }

    void layoutFollowsTheTwipsTable()
    {
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(606, 374));
        QVERIFY(!window->windowIcon().isNull());
        QVERIFY(!window->parentWidget());
        QCOMPARE(window->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
        for (const Control& control : about::controls) {
            QWidget* widget = Get(window, control.name);
            QCOMPARE(widget->parentWidget(), window);
            QCOMPARE(widget->geometry(), PixelRect(control.left, control.top, control.width, control.height));
        }
        QCOMPARE(Get(window, "Label7")->geometry(), QRect(40, 240, 545, 49));
        QCOMPARE(Get(window, "CommandOK")->geometry(), QRect(360, 304, 185, 33));
        // Resizing moves nothing.
        window->resize(900, 700);
        QCOMPARE(Get(window, "CommandOK")->geometry(), QRect(360, 304, 185, 33));
    }

    void textsColoursAndFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("points");
        const QColor black = QApplication::palette().color(QPalette::ButtonText);
        const auto row = [](const char* name, const QString& text, const QColor& colour, double points) {
            QTest::newRow(name) << name << text << colour << points;
        };
        row("Label1", "Morvanel", Qt::red, 24);
        row("Label2", "version 1.0", black, 13.5);
        row("Label3", "conçu en avril 1997", black, 9.75);
        row("Label4", "revu en juillet 2003 avec " + QString::fromUtf8(toolName), black, 9.75);
        row("Label5", "enrobé en janvier 2009", black, 9.75);
        row("Label6", "Auteur : " + QString::fromUtf8(authorName), Qt::blue, 13.5);
        row("Label7",
            "Si ce logiciel vous a plu ou si vous  voulez que je le complète, n'hésitez pas à m'écrire",
            black, 12);
        row("Label8", QString::fromUtf8(contactAddress), Qt::red, 18);
    }
    void textsColoursAndFonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(double, points);
        QWidget* window = OpenAbout();
        QVERIFY(window);
        const auto* label = Get<QLabel>(window, name.toLatin1());
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QCOMPARE(label->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
        QVERIFY(label->wordWrap());
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(label->font(), SansSerif(points));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QVERIFY(!label->font().underline());
        // The whole text shows: the build settings' texts too must fit their box.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(QPoint(0, 0), label->size()), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        QVERIFY2(QRect(QPoint(0, 0), label->size()).contains(needed),
            qPrintable(QStringLiteral("needs %1 x %2").arg(needed.width()).arg(needed.height())));
    }

    // Unscaled at one device pixel to a pixel. Enlarged at two, as on a
    // high-density screen, the photograph is smoothed: its pixels do not show as
    // blocks of 2 x 2, and each block still averages to the pixel it enlarges.
    void pictureIsDrawnFromItsCorner()
    {
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QWidget* box = Get(window, "Picture1");
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = QImage(":/assets/about.jpg").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(355, 180));
        const int scale = box->devicePixelRatio(); // 2 under QT_SCALE_FACTOR=2
        QCOMPARE(shown.size(), QSize(353, 180) * scale);
        // The two rightmost columns fall outside the box.
        const QImage seen = picture.copy(0, 0, 353, 180);
        if (scale == 1) {
            QCOMPARE(shown, seen);
            return;
        }
        int blocks = 0;
        double difference = 0;
        for (int y = 0; y < seen.height(); ++y) {
            for (int x = 0; x < seen.width(); ++x) {
                const QRgb corners[] = {shown.pixel(2 * x, 2 * y), shown.pixel(2 * x + 1, 2 * y),
                    shown.pixel(2 * x, 2 * y + 1), shown.pixel(2 * x + 1, 2 * y + 1)};
                blocks += std::ranges::count(corners, corners[0]) == 4;
                for (const int shift : {16, 8, 0}) { // red, green, blue
                    double sum = 0;
                    for (const QRgb corner : corners)
                        sum += (corner >> shift) & 0xFF;
                    difference += std::abs(sum / 4 - ((seen.pixel(x, y) >> shift) & 0xFF));
                }
            }
        }
        const int pixels = seen.width() * seen.height();
        QVERIFY2(blocks < pixels / 2,
            qPrintable(QStringLiteral("%1 of %2 pixels as blocks").arg(blocks).arg(pixels)));
        QVERIFY2(difference / (3 * pixels) < 12, qPrintable(QString::number(difference / (3 * pixels))));
    }

    void screenReadersHearThePicture()
    {
        QWidget* window = OpenAbout();
        QVERIFY(window);
        const auto heard = [window](const char* name) {
            return QAccessible::queryAccessibleInterface(Get(window, name))->text(QAccessible::Name);
        };
        QCOMPARE(heard("Picture1"), QStringLiteral("Ancien billet de cinq centimes"));
        QCOMPARE(heard("Label8"), QString::fromUtf8(contactAddress));
        QCOMPARE(heard("CommandOK"), QStringLiteral("OK"));
    }

    // Read as a link, which a screen reader opens by its press action, as a
    // click opens it; and it takes no keyboard focus.
    void addressIsALinkThatOpens()
    {
        MailCatcher mail(*desktop);
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QAccessibleInterface* address = QAccessible::queryAccessibleInterface(Get(window, "Label8"));
        QCOMPARE(address->role(), QAccessible::Link);
        QCOMPARE(address->text(QAccessible::Name), QString::fromUtf8(contactAddress));
        QVERIFY(address->state().linked && !address->state().focusable);
        QAccessibleActionInterface* actions = address->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(mail.Links(), QList<QUrl>{MailLink()});
        QCOMPARE(Get(window, "Label8")->focusPolicy(), Qt::NoFocus);
    }

    // On opening, a screen reader says the window's title and the picture,
    // which has the focus: the window's text is told to it as well, once.
    void windowTextIsToldOnOpening()
    {
        const QString text
            = QStringLiteral("Morvanel\nversion 1.0\nconçu en avril 1997\nrevu en juillet 2003 avec ")
            + QString::fromUtf8(toolName) + QStringLiteral("\nenrobé en janvier 2009\nAuteur : ")
            + QString::fromUtf8(authorName)
            + QStringLiteral(
                "\nSi ce logiciel vous a plu ou si vous  voulez que je le complète, n'hésitez pas "
                "à m'écrire\n")
            + QString::fromUtf8(contactAddress);
        for (int opening = 0; opening < 2; ++opening) {
            QPointer<QWidget> window = OpenAbout();
            QVERIFY(window);
            const auto told = [window] {
                for (QObject* child : window->children()) {
                    if (const auto* announcer = dynamic_cast<Announcer*>(child))
                        return announcer->Told();
                }
                return QString();
            };
            QTRY_COMPARE(told(), text);
            Close(window, Closing::OkButton);
            QTRY_VERIFY(!window);
        }
    }

    void focusStartsOnThePicture()
    {
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QWidget* picture = Get(window, "Picture1");
        QWidget* ok = Get(window, "CommandOK");
        QCOMPARE(QApplication::focusWidget(), picture);
        QVERIFY(!Get<QPushButton>(window, "CommandOK")->isDefault());
        // Enter on the picture does nothing; Tab reaches OK, and back.
        QTest::keyClick(picture, Qt::Key_Return);
        QCOMPARE(AboutWindows().size(), 1);
        QTest::keyClick(picture, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), picture);
        QTest::keyClick(picture, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), ok);
        // Escape is not bound to OK.
        QTest::keyClick(ok, Qt::Key_Escape);
        QCOMPARE(AboutWindows().size(), 1);
    }

    void okTakesEnterAndSpace_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void okTakesEnterAndSpace()
    {
        QFETCH(int, key);
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(AboutWindows().isEmpty());
        QVERIFY(form->isVisible());
    }

    void oneWindowRaisedWhenOpen()
    {
        QWidget* first = OpenAbout();
        QVERIFY(first);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(OpenAbout(), first);
        QCOMPARE(QApplication::activeWindow(), first);
        QCOMPARE(Get<QLabel>(first, "Label1")->text(), QStringLiteral("Morvanel"));
    }

    void closingThenReopeningBuildsAfresh_data()
    {
        QTest::addColumn<Closing>("how");
        QTest::newRow("OK") << Closing::OkButton;
        QTest::newRow("title bar") << Closing::TitleBar;
    }
    void closingThenReopeningBuildsAfresh()
    {
        QFETCH(Closing, how);
        QPointer<QWidget> first = OpenAbout();
        QVERIFY(first);
        first->resize(300, 200);
        Get(first, "CommandOK")->setFocus();
        Close(first, how);
        QTRY_VERIFY(!first); // destroyed, not hidden
        QVERIFY(AboutWindows().isEmpty());
        QVERIFY(form->isVisible());

        QWidget* second = OpenAbout();
        QVERIFY(second);
        QCOMPARE(second->size(), QSize(606, 374));
        QCOMPARE(QApplication::focusWidget(), Get(second, "Picture1"));
    }

    void mainWindowStaysUsable()
    {
        QVERIFY(OpenAbout());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QLabel* rate = form->findChild<QLabel*>("Label5");
        QVERIFY(rate->text().isEmpty());
        QTest::mouseClick(form->findChild<QWidget*>("Command1"), Qt::LeftButton);
        QVERIFY(!rate->text().isEmpty());
        QCOMPARE(AboutWindows().size(), 1);
    }

    void eachClickOnTheAddressHandsTheLinkOnce()
    {
        MailCatcher mail(*desktop);
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QWidget* address = Get(window, "Label8");
        for (int click = 0; click < 3; ++click)
            QTest::mouseClick(address, Qt::LeftButton);
        const QUrl expected(QStringLiteral("mailto:") + QString::fromUtf8(contactAddress));
        QTRY_COMPARE(mail.Links(), QList<QUrl>(3, expected));
        QCOMPARE(
            mail.Links().front().toString(), QStringLiteral("mailto:") + QString::fromUtf8(contactAddress));
        QCOMPARE(AboutWindows().size(), 1);
        QTest::qWait(settling);
        QVERIFY(!QApplication::activeModalWidget()); // handed over: nothing else to tell

        // Not a click: another button, a release outside, a click elsewhere.
        QTest::mouseClick(address, Qt::RightButton);
        QTest::mousePress(address, Qt::LeftButton);
        QTest::mouseRelease(address, Qt::LeftButton, {}, QPoint(address->width() + 20, 5));
        QTest::mouseClick(Get(window, "Label7"), Qt::LeftButton);
        QTest::mouseClick(Get(window, "Picture1"), Qt::LeftButton);
        QTest::qWait(settling);
        QCOMPARE(mail.Links().size(), 3);
    }

    void doubleClickHandsTheLinkOnce()
    {
        MailCatcher mail(*desktop);
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QWidget* address = Get(window, "Label8");
        const QPoint at = address->mapTo(window, address->rect().center());
        // Through the window, as from the desktop: press, release, press,
        // double-click, release.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(mail.Links().size(), 1);
        QTest::qWait(settling);
        QCOMPARE(mail.Links().size(), 1);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(mail.Links().size(), 2);
    }

    // The desktop's mail program starts by D-Bus activation, and no bus here
    // has it: the hand-over fails. (A desktop without a mail program is
    // linkIsHandedOverOnlyToAMailProgram's.)
    void unopenedLinkGivesTheAddressToCopy()
    {
        desktop->Write(mailEntry,
            "[Desktop Entry]\nType=Application\nDBusActivatable=true\nMimeType=x-scheme-handler/mailto;\n");
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QTest::mouseClick(Get(window, "Label8"), Qt::LeftButton);

        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget* box = QApplication::activeModalWidget();
        QCOMPARE(box->parentWidget(), window);
        // Modal to the About window only: "Calculer" still answers.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
            form->findChild<QWidget*>("Command1")->mapTo(form.get(), QPoint(10, 10)));
        QVERIFY(!form->findChild<QLabel*>("Label5")->text().isEmpty());

        // A selection shows, drawn in the scheme's highlight.
        bool selectionShown = false;
        const auto shown = test::CloseMessage([&](QMessageBox& shownBox) {
            auto* prompt = shownBox.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            prompt->setSelection(0, 6);
            QCOMPARE(prompt->selectedText(), QStringLiteral("Aucun "));
            const QImage drawn = prompt->grab().toImage();
            const QColor highlight = prompt->palette().color(QPalette::Highlight);
            for (int y = 0; y < drawn.height() && !selectionShown; ++y) {
                for (int x = 0; x < drawn.width() && !selectionShown; ++x)
                    selectionShown = drawn.pixelColor(x, y) == highlight;
            }
        });
        QVERIFY(shown);
        QVERIFY(selectionShown);
        QCOMPARE(shown->title, QStringLiteral("A Propos de Morvanel"));
        QCOMPARE(shown->text,
            QStringLiteral(
                "Aucun programme de messagerie n'a pu être ouvert.\r\nPour écrire, copiez l'adresse :\r\n")
                + QString::fromUtf8(contactAddress));
        QVERIFY(shown->interaction & Qt::TextSelectableByMouse);
        QVERIFY(shown->interaction & Qt::TextSelectableByKeyboard);
        QCOMPARE(shown->icon, QMessageBox::NoIcon);
        QCOMPARE(shown->buttonCount, 1);
        QCOMPARE(shown->modality, Qt::WindowModal);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(AboutWindows().size(), 1);
    }

    // The program that the desktop's rules pick is started itself, and only
    // a program for mail links: xdg-open would take any link and fail on its
    // own afterwards.
    void linkIsHandedOverOnlyToAMailProgram_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QByteArray>("extra"); // of its entry
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("mail program installed") << true << QByteArray() << true;
        QTest::newRow("no mail program") << false << QByteArray() << false;
        QTest::newRow("mail program taken away") << true << QByteArray("Hidden=true\n") << false;
    }
    void linkIsHandedOverOnlyToAMailProgram()
    {
        QFETCH(bool, installed);
        QFETCH(QByteArray, extra);
        QFETCH(bool, handedOver);
        MailCatcher mail(*desktop, extra);
        if (!installed)
            QFile::remove(desktop->Path(mailEntry));
        QWidget* window = OpenAbout();
        QVERIFY(window);
        QTest::mouseClick(Get(window, "Label8"), Qt::LeftButton);
        if (handedOver) {
            QTRY_COMPARE(mail.Links(), QList<QUrl>{MailLink()});
            QTest::qWait(settling);
            QVERIFY(!test::CloseMessage());
        } else {
            QTRY_VERIFY(QApplication::activeModalWidget());
            const auto shown = test::CloseMessage();
            QVERIFY(mail.Links().isEmpty());
            QVERIFY(shown);
            QVERIFY(shown->text.endsWith(
                QStringLiteral("copiez l'adresse :\r\n") + QString::fromUtf8(contactAddress)));
            QCOMPARE(shown->modality, Qt::WindowModal);
        }
        QCOMPARE(AboutWindows().size(), 1);
    }

    void ctrlQClosesTheProgram_data()
    {
        QTest::addColumn<bool>("fromMain");
        QTest::addColumn<bool>("mainClosedFirst");
        QTest::newRow("from the main window") << true << false;
        QTest::newRow("from the About window") << false << false;
        QTest::newRow("from the About window, left alone") << false << true;
    }
    void ctrlQClosesTheProgram()
    {
        QFETCH(bool, fromMain);
        QFETCH(bool, mainClosedFirst);
        QPointer<QWidget> about = OpenAbout();
        QVERIFY(about);
        if (mainClosedFirst)
            form->close();
        QWidget* window = fromMain ? static_cast<QWidget*>(form.get()) : about.data();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Nothing but the key closes a window: the program ends with its last one.
        QTimer::singleShot(
            0, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier); });
        QTimer hang;
        hang.setSingleShot(true);
        connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        hang.start(10'000);
        QCOMPARE(QApplication::exec(), 0);
        QTRY_VERIFY(!about); // closed and destroyed, as by its close button
        QVERIFY(!form->isVisible());
    }

    void iconPointerOverTheAddressOnly()
    {
        QWidget* window = OpenAbout();
        QVERIFY(window);
        const QCursor pointer = Get(window, "Label8")->cursor();
        QCOMPARE(pointer.shape(), Qt::BitmapCursor);
        QCOMPARE(pointer.hotSpot(), QPoint(16, 16));
        QCOMPARE(pointer.pixmap().toImage(),
            QImage(":/assets/icon.png").convertToFormat(pointer.pixmap().toImage().format()));
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        for (const Control& control : about::controls) {
            if (QByteArray(control.name) != "Label8")
                QCOMPARE(Get(window, control.name)->cursor().shape(), Qt::ArrowCursor);
        }
    }

    void programEndsWithItsLastWindow_data()
    {
        QTest::addColumn<bool>("mainFirst");
        QTest::newRow("main window first") << true;
        QTest::newRow("About window first") << false;
    }
    void programEndsWithItsLastWindow()
    {
        QFETCH(bool, mainFirst);
        QWidget* about = OpenAbout();
        QVERIFY(about);
        QWidget* first = mainFirst ? static_cast<QWidget*>(form.get()) : about;
        QWidget* last = mainFirst ? about : static_cast<QWidget*>(form.get());
        bool otherStayed = false;
        QTimer::singleShot(0, [&] {
            first->close();
            otherStayed = last->isVisible();
            last->close();
        });
        // Only a hang would end the loop this way.
        QTimer hang;
        hang.setSingleShot(true);
        connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        hang.start(10'000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(otherStayed);
    }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
