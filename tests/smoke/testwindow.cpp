// A window of known pixels for the smoke helper's own test. Client area 240 x 120:
// left half red, right half blue, a green target square that turns yellow on a left
// click and cyan on a right click; a drag (press, move with the button held, release)
// leaves a black mark at the release point; Space turns the blue half white; typing
// "ok" turns the bottom strip of the red half white; Escape closes the window.
// With a file name as argument it writes its process id and display there; with
// "--with-child" after it, it also starts a long sleep in its own process group and
// writes that process id as well, so that a test can see the whole group end.

#include "testwindow.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <optional>

class TestWindow : public QWidget {
public:
    TestWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_target = testwindow::kGreen;
    bool m_rightWhite = false;
    bool m_typedOk = false;
    bool m_dragMoved = false;
    std::optional<QPoint> m_mark;
    QString m_typed;
};

TestWindow::TestWindow()
{
    setWindowTitle(QString::fromUtf8(testwindow::kTitle));
    setFixedSize(testwindow::kWidth, testwindow::kHeight);
    setFocusPolicy(Qt::StrongFocus);
}

void TestWindow::paintEvent(QPaintEvent*)
{
    using namespace testwindow;
    QPainter painter(this);
    painter.fillRect(kLeftHalf, kRed);
    painter.fillRect(kRightHalf, m_rightWhite ? kWhite : kBlue);
    painter.fillRect(kTarget, m_target);
    if (m_typedOk)
        painter.fillRect(kTypedStrip, kWhite);
    if (m_mark)
        painter.fillRect(QRect(*m_mark - QPoint(2, 2), QSize(5, 5)), kBlack);
}

void TestWindow::mousePressEvent(QMouseEvent* event)
{
    m_dragMoved = false;
    if (!testwindow::kTarget.contains(event->position().toPoint()))
        return;
    m_target = event->button() == Qt::RightButton ? testwindow::kCyan : testwindow::kYellow;
    update();
}

void TestWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton)
        m_dragMoved = true;
}

void TestWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragMoved)
        return;
    m_mark = event->position().toPoint();
    update();
}

void TestWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        m_rightWhite = true;
        update();
        return;
    }
    m_typed += event->text();
    if (m_typed.endsWith(QStringLiteral("ok"))) {
        m_typedOk = true;
        update();
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QProcess child;
    if (argc > 2 && QByteArray(argv[2]) == "--with-child") {
        child.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        child.waitForStarted();
    }
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + qgetenv("DISPLAY") + '\n'
                + QByteArray::number(child.processId()) + '\n');
    }
    TestWindow window;
    window.show();
    return app.exec();
}
