// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its construction, OK, and the click on the address.
#include "ui/about.h"

#include "ui/about_layout.h"
#include "ui/mail_handler.h"
#include "ui/normal_scheme.h"
#include "ui/program_icon.h"
#include "ui/prompt_box.h"
#include "ui/quit_shortcut.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QThread>

namespace morvanel {

namespace {

class AboutWindow : public QWidget {
public:
    AboutWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(about::caption);
        setWindowIcon(ProgramIcon());
        resize(Pixels(about::clientTwips.width()), Pixels(about::clientTwips.height()));
        UseNormalScheme(this);
        SetBackground(this, about::buttonFace);
        BuildControls(this, about::controls);
        SetAccessibleTexts(this, about::accessible);

        address = findChild<QLabel*>("Label8");
        const QPixmap icon(about::iconPath);
        address->setCursor(QCursor(icon, icon.width() / 2, icon.height() / 2));
        address->installEventFilter(this);
        connect(findChild<QPushButton*>("CommandOK"), &QPushButton::clicked, this, &QWidget::close);
        AddQuitShortcut(this);
        findChild<QWidget*>("Picture1")->setFocus();
    }

protected:
    // A click on the address: pressed and released over it with the left
    // button. A double-click is a click followed by a double-click, whose
    // release is no click of its own.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != address)
            return QWidget::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonDblClick:
            pressed = false;
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (pressed && mouse->button() == Qt::LeftButton
                && address->rect().contains(mouse->position().toPoint()))
                AddressClick();
            pressed = false;
            break;
        }
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Starts the mail program that the desktop's rules pick with the link;
    // where there is none, or it cannot start, the user gets the address to
    // copy. The lookup reads the desktop's files and the start may wait on
    // the session bus: both run on a thread of their own, the window staying
    // live. A launcher such as xdg-open takes any link and fails later on its
    // own: only the desktop's shell, where it decides, gets it.
    void AddressClick()
    {
        // The answer comes back to the window's thread, to a window that may
        // have closed meanwhile.
        auto* handOver = QThread::create([window = QPointer(this)] {
            const MailProgram program = FindMailProgram();
            const bool started = StartMailEntry(program, MailLink());
            QMetaObject::invokeMethod(QCoreApplication::instance(), [window, program, started] {
                if (window)
                    window->HandedOver(program, started);
            });
        });
        connect(handOver, &QThread::finished, handOver, &QObject::deleteLater);
        handOver->start();
    }

    void HandedOver(const MailProgram& program, bool started)
    {
        if (started
            || (program.start == MailProgram::Start::Desktop && QDesktopServices::openUrl(MailLink())))
            return;
        auto* box = new PromptBox(about::caption,
            ToQString(about::noMailProgram) + QStringLiteral("\r\n") + QString::fromUtf8(contactAddress),
            this);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open(); // modal to this window only: the main window stays usable
    }

    QLabel* address;
    bool pressed = false;
};

} // namespace

About::~About()
{
    delete window;
}

void About::Show()
{
    if (!window)
        window = new AboutWindow;
    window->show();
    window->raise();
    window->activateWindow();
}

QUrl MailLink()
{
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(QString::fromUtf8(contactAddress));
    return link;
}

} // namespace morvanel
