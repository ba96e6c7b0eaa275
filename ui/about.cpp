// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its construction, OK, and the click on the address.
#include "ui/about.h"

#include "ui/about_layout.h"
#include "ui/announcement.h"
#include "ui/link_label.h"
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
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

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

        auto* address = findChild<LinkLabel*>("Label8");
        const QPixmap icon(about::iconPath);
        address->setCursor(QCursor(icon, icon.width() / 2, icon.height() / 2));
        connect(address, &LinkLabel::Activated, this, [this] { AddressClick(); });
        connect(findChild<QPushButton*>("CommandOK"), &QPushButton::clicked, this, &QWidget::close);
        AddQuitShortcut(this);
        findChild<QWidget*>("Picture1")->setFocus();
        announcer = new Announcer(this);
    }

protected:
    // Screen readers say a new window's title and its focus, the picture: the
    // window's text is told once it is active, after them.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && !told) {
            told = true;
            QTimer::singleShot(0, this, [this] { announcer->Tell(WindowText(), focusWidget()); });
        }
        return QWidget::event(event);
    }

private:
    // The captions, in the order of the layout, one a line.
    QString WindowText() const
    {
        QStringList lines;
        for (const Control& control : about::controls) {
            if (control.kind == Kind::Label || control.kind == Kind::Link)
                lines << findChild<QLabel*>(control.name)->text();
        }
        return lines.join(u'\n');
    }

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

    Announcer* announcer;
    bool told = false;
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
