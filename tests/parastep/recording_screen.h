#pragma once

#include "screen.h"

#include <QList>
#include <QPoint>
#include <QStringList>

#include <cstdint>
#include <vector>

using namespace parastep;

// A screen that plays scripted keys and input lines and records every call, so a test
// can check what the program drew and where it wrote. Each entry of the key script is
// what the user has pressed by the time the program next looks for a key: "" is no
// key, " 11" a space and two ones pressed in a row. Keys still unread when the program
// drops its keys are lost. When the script runs out it throws ScriptEnded, which stops
// the program. The screen's clock reads the time at which the last entry was pressed:
// entry i at `times[i]` milliseconds, or a second after the one before where no time is
// given.
class RecordingScreen : public Screen {
public:
    struct ScriptEnded {};

    enum Kind { Clear, Colour, Print, Key, Drop, Input, Window, Line, Circle, Symbol, End };

    struct Call {
        Kind kind;
        std::vector<double> numbers;
        QString text;
        // The cursor cell and the foreground colour at the call.
        QPoint cell;
        int colour = 0;
    };

    RecordingScreen(QStringList keys, QList<float> lines = {}, QList<std::uint32_t> times = {})
        : m_keys(std::move(keys))
        , m_lines(std::move(lines))
        , m_times(std::move(times))
    {
        setTickSource([this] { return m_now; });
    }

    void ClearScreen() override { record(Clear); }
    void SetColor(int foreground, int background) override
    {
        m_colour = foreground;
        record(Colour, {double(foreground), double(background)});
    }
    void Locate(int column, int row) override { m_cell = {column, row}; }
    void PrintText(const std::u16string& text) override { record(Print, {}, QString::fromStdU16String(text)); }
    std::u16string InKey() override
    {
        if (m_pressed.isEmpty()) {
            if (m_keys.isEmpty())
                throw ScriptEnded{};
            m_pressed = m_keys.takeFirst();
            m_now = m_times.isEmpty() ? m_now + 1000 : m_times.takeFirst();
        }
        const QString key = m_pressed.left(1);
        m_pressed.remove(0, 1);
        record(Key, {}, key);
        return key.toStdU16String();
    }
    // Records what was dropped, if anything.
    void dropKeys() override
    {
        if (!m_pressed.isEmpty())
            record(Drop, {}, m_pressed);
        m_pressed.clear();
    }
    float InputNumber(const std::u16string& prompt) override
    {
        dropKeys();
        if (m_lines.isEmpty())
            throw ScriptEnded{};
        const float value = m_lines.takeFirst();
        record(Input, {value}, QString::fromStdU16String(prompt));
        return value;
    }
    void SetWindow(float x1, float y1, float x2, float y2) override { record(Window, {x1, y1, x2, y2}); }
    void DrawLine(float x1, float y1, float x2, float y2, int colour) override
    {
        record(Line, {x1, y1, x2, y2, double(colour)});
    }
    void DrawCircle(
        float x, float y, float radius, int colour, float ratio, float startAngle, float endAngle, int fill) override
    {
        record(Circle, {x, y, radius, double(colour), ratio, startAngle, endAngle, double(fill)});
    }
    void DrawSymbol(
        float x, float y, const std::u16string& text, int xMagnification, int yMagnification, int colour) override
    {
        record(Symbol, {x, y, double(xMagnification), double(yMagnification), double(colour)},
            QString::fromStdU16String(text));
    }
    void EndProgram() override { record(End); }

    const std::vector<Call>& calls() const { return m_calls; }
    bool scriptDone() const { return m_keys.isEmpty() && m_pressed.isEmpty() && m_lines.isEmpty(); }

private:
    void record(Kind kind, std::vector<double> numbers = {}, const QString& text = {})
    {
        m_calls.push_back({kind, std::move(numbers), text, m_cell, m_colour});
    }

    QStringList m_keys;
    // Pressed and not read yet.
    QString m_pressed;
    QList<float> m_lines;
    QList<std::uint32_t> m_times;
    std::uint32_t m_now = 0;
    std::vector<Call> m_calls;
    QPoint m_cell;
    int m_colour = 0;
};
