// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window reports to a screen reader, caught in the program as the
// accessibility bridge would send it. Runs where the bridge is on: on X with
// the accessibility bus of a screen reader (tests/accessibility/atspi_session.sh).
#include "tests/ui/message_catcher.h"
#include "ui/form1.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

using namespace morvanel;

namespace {

struct Reported {
    QAccessible::Event type;
    QPointer<QObject> object;
    QString description; // the object's, when the event came
    bool messageBox;
};

std::vector<Reported> reported;

void Record(QAccessibleEvent* event)
{
    QString description;
    if (auto* widget = qobject_cast<QWidget*>(event->object()))
        description = widget->accessibleDescription();
    reported.push_back({event->type(), event->object(), description,
        qobject_cast<QMessageBox*>(event->object()) != nullptr});
}

const QString told = QStringLiteral("Taux Effectif Global en % l'an : 2,8783\n"
                                    "Nb d'Itérations du calcul : 92\n"
                                    "Vérification de la Mensualité : 480,00\n"
                                    "Total des Frais (Intérêts + Assurance + Frais dossier + ...) : 7600,00\n"
                                    "% du capital emprunté : 15,2000");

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

    // The figures change on labels without the focus, whose changes screen
    // readers leave unspoken; the focused button tells them.
    void resultIsToldByTheFocusedButton_data()
    {
        QTest::addColumn<QString>("before"); // a calculation before, if any
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("alert");
        QTest::newRow("result") << QString() << "480" << told << false;
        QTest::newRow("the same result again") << "480"
                                               << "480" << told << false;
        QTest::newRow("result after a warning") << "400"
                                                << "480" << told << false;
        QTest::newRow("warning after a result") << "480"
                                                << "400" << QString() << true;
        QTest::newRow("no rate after a result") << "480"
                                                << "416,70" << QString() << true;
    }
    void resultIsToldByTheFocusedButton()
    {
        QFETCH(QString, before);
        QFETCH(QString, payment);
        QFETCH(QString, description);
        QFETCH(bool, alert);
        auto* button = form->findChild<QPushButton*>("Command1");
        button->setFocus();
        if (!before.isEmpty())
            Press(before);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), button);

        reported.clear();
        QCOMPARE(Press(payment).has_value(), alert);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QCOMPARE(button->accessibleDescription(), description);
        QStringList toldByButton;
        bool alerted = false;
        for (const Reported& event : reported) {
            if (event.type == QAccessible::DescriptionChanged && event.object == button)
                toldByButton << event.description;
            alerted |= event.type == QAccessible::Alert && event.messageBox;
            QVERIFY2(event.type != QAccessible::Focus || event.object == button || alert,
                qPrintable(QStringLiteral("focus moved to %1")
                               .arg(event.object ? event.object->objectName() : "?")));
        }
        // Told once, even when the text is the one told before; taken away
        // where a warning replaces the figures.
        if (description.isEmpty())
            QVERIFY(toldByButton.size() <= 1 && !toldByButton.contains(told));
        else
            QCOMPARE(toldByButton, QStringList{description});
        QCOMPARE(alerted, alert);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
