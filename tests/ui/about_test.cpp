// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
class AboutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { }
};
QTEST_MAIN(AboutTest)
#include "about_test.moc"
