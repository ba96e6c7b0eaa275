// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window reports to a screen reader, caught in the program as the
// accessibility bridge would send it. Runs where the bridge is on: on X with
// the accessibility bus of a screen reader (tests/accessibility/atspi_session.sh).
#include "tests/ui/message_catcher.h"
#include "ui/form1.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

using namespace morvanel;

namespace {

// An event, with what a screen reader reads of its object when it comes.
struct Reported {
    QAccessible::Event type;
    QPointer<QObject> object;
    QAccessible::Role role;
    QString name;
    bool messageBox;
};

std::vector<Reported> reported;

void Record(QAccessibleEvent* event)
{
    QAccessibleInterface* source = event->accessibleInterface();
    reported.push_back({event->type(), event->object(), source ? source->role() : QAccessible::NoRole,
        source ? source->text(QAccessible::Name) : QString(),
        qobject_cast<QMessageBox*>(event->object()) != nullptr});
}

const QString told = QStringLiteral("Taux Effectif Global en % l'an : 2,8783\n"
                                    "Nb d'Itérations du calcul : 92\n"
                                    "Vérification de la Mensualité : 480,00\n"
                                    "Total des Frais (Intérêts + Assurance + Frais dossier + ...) : 7600,00\n"
                                    "Soit 15,2000 % du capital emprunté");

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form1> form;

    std::optional<test::ShownMessage> Press(const QString& payment)
    {
        form->findChild<QLineEdit*>("Text2")->setText(payment);
        auto* button = form->findChild<QPushButton*>("Command1");
        return test::CatchMessage([button] { QTest::keyClick(button, Qt::Key_Space); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The bridge turns on once the bus says that a screen reader listens.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10'000);
        QAccessible::installUpdateHandler(&Record);
    }
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        form = std::make_unique<Form1>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    // Built while a screen reader listens: no figure keeps Qt's name of a label.
    void emptyFiguresAreNamedByTheirCaption()
    {
        const auto name = [this](const char* figure) {
            return QAccessible::queryAccessibleInterface(form->findChild<QWidget*>(figure))
                ->text(QAccessible::Name);
        };
        QCOMPARE(name("Label5"), QStringLiteral("Taux Effectif Global en % l'an"));
        QCOMPARE(name("Label13"), QStringLiteral("ou le nombre de mensualités doit être supérieur à"));
    }

    // The figures change on labels away from the focus, whose changes screen
    // readers leave unspoken: a notification of the window tells them, the
    // focus staying on the button.
    void resultIsToldWithoutMovingTheFocus_data()
    {
        QTest::addColumn<QString>("before"); // a calculation before, if any
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("result"); // else a warning, heard in its box
        QTest::newRow("result") << QString() << "480" << true;
        QTest::newRow("the same result again") << "480"
                                               << "480" << true;
        QTest::newRow("result after a warning") << "400"
                                                << "480" << true;
        QTest::newRow("warning after a result") << "480"
                                                << "400" << false;
        QTest::newRow("no rate after a result") << "480"
                                                << "416,70" << false;
    }
    void resultIsToldWithoutMovingTheFocus()
    {
        QFETCH(QString, before);
        QFETCH(QString, payment);
        QFETCH(bool, result);
        auto* button = form->findChild<QPushButton*>("Command1");
        button->setFocus();
        if (!before.isEmpty())
            Press(before);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), button);

        reported.clear();
        QCOMPARE(Press(payment).has_value(), !result);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QStringList notified;
        bool alerted = false;
        for (const Reported& event : reported) {
            if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification) {
                notified << event.name;
                // Nothing on the screen, nothing to focus: a text to read.
                QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(event.object);
                QVERIFY(notification->rect().isEmpty());
                QVERIFY(!notification->state().focusable && !notification->state().invisible);
                QCOMPARE(notification->parent()->object(), form.get());
            }
            alerted |= event.type == QAccessible::Alert && event.messageBox;
            // The unit list already shows the unit in force: its text stays.
            const bool unitText
                = event.object && event.object->parent() == form->findChild<QComboBox*>("Multi");
            QVERIFY2(!unitText
                    || (event.type != QAccessible::TextRemoved && event.type != QAccessible::TextInserted
                        && event.type != QAccessible::TextUpdated),
                "the unit list's text was replaced");
            QVERIFY2(event.type != QAccessible::Focus || event.object == button || !result,
                qPrintable(QStringLiteral("focus moved to %1")
                               .arg(event.object ? event.object->objectName() : "?")));
        }
        // Told once, the same text again too; a warning tells its box only.
        QCOMPARE(notified, result ? QStringList{told} : QStringList());
        QCOMPARE(alerted, !result);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
