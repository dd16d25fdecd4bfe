// The least a pan step can cost in a Qt widget: a bare window that, while a button is
// held, repaints its whole client area on every mouse move with one fill of a colour,
// or with --empty paints nothing at all. Measured with pancost.py beside ratetri, it
// shows how much of ratetri's step is Qt's and the X server's whatever is drawn.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>

namespace {

class FloorWindow : public QWidget {
public:
    explicit FloorWindow(bool paints)
        : m_paints(paints)
    {
        // As ratetri's plane: every paint covers its region, so Qt fills nothing first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() != Qt::NoButton)
            update();
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!m_paints)
            return;
        // Alternating, so that every pixel of the window's buffer is written anew.
        m_light = !m_light;
        QPainter painter(this);
        painter.fillRect(rect(), m_light ? Qt::white : Qt::lightGray);
    }

private:
    const bool m_paints;
    bool m_light = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool empty = argc > 1 && std::strcmp(argv[1], "--empty") == 0;
    FloorWindow window(!empty);
    window.resize(750, 571);
    window.show();
    return app.exec();
}
