#pragma once

#include <QKeyEvent>
#include <QString>

#include <vector>

// Scripts over parastep's three views, key by key, that both screens play: the native
// comparison of WebScreen with QtScreen, and the reference frames of the browser test.
namespace web_scripts {

// One key press: as Qt delivers it, and as the page's keydown names it.
struct Press {
    Qt::Key key;
    QString text;
    const char* domKey;
};

struct Script {
    const char* name;
    std::vector<Press> presses;
    // The last key quits at the closing prompt; else the script stops at a prompt.
    bool quits = true;
};

inline Press typed(char c)
{
    const QString text(QChar::fromLatin1(c));
    switch (c) {
    case '\r':
        return {Qt::Key_Return, text, "Enter"};
    case '\b':
        return {Qt::Key_Backspace, text, "Backspace"};
    case ' ':
        return {Qt::Key_Space, text, " "};
    case '-':
        return {Qt::Key_Minus, text, "-"};
    default:
        break;
    }
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (c >= '0' && c <= '9')
        return {Qt::Key(Qt::Key_0 + (c - '0')), text, digits[c - '0']};
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
        "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    return {Qt::Key(Qt::Key_A + (c - 'a')), text, letters[c - 'a']};
}

// Keys typed one after another.
inline std::vector<Press> typing(const char* text)
{
    std::vector<Press> presses;
    for (const char* c = text; *c; ++c)
        presses.push_back(typed(*c));
    return presses;
}

inline const Press PageDown{Qt::Key_PageDown, QString(), "PageDown"};
inline const Press Down{Qt::Key_Down, QString(), "ArrowDown"};
inline const Press F5{Qt::Key_F5, QString(), "F5"};

// The seven passes, each drawn by a key of its own.
inline std::vector<Press> passes(const std::vector<Press>& keys)
{
    std::vector<Press> presses;
    for (int i = 0; i < 7; ++i)
        presses.push_back(keys[std::size_t(i) % keys.size()]);
    return presses;
}

inline std::vector<Press> joined(std::initializer_list<std::vector<Press>> parts)
{
    std::vector<Press> presses;
    for (const std::vector<Press>& part : parts)
        presses.insert(presses.end(), part.begin(), part.end());
    return presses;
}

inline const std::vector<Script>& scripts()
{
    static const std::vector<Script> all{
        {"normal", joined({typing("x2"), passes({typed(' '), PageDown, Down, F5}), typing("51")})},
        {"enlarged-10", joined({typing("1"), typing("10\r"), passes({typed(' ')}), typing("1")})},
        {"enlarged-50", joined({typing("1"), typing("a5\b\b50\r"), passes({PageDown}), typing("9")}), false},
        {"enlarged-100", joined({typing("1"), typing("100\r"), passes({typed(' ')}), typing("1")})},
        {"reduced-50", joined({typing("3"), typing("50\r"), passes({Down}), typing("1")})},
        {"reduced-5", joined({typing("3"), typing("5\r"), passes({typed('q')}), typing("1")})},
        {"rate-retries",
            joined({typing("1"), typing("0\r"), typing("150\r"), typing("-5\r"), typing("\r"), typing("75\r"),
                passes({typed(' ')}), typing("9"), typing("2"), passes({typed(' ')}), typing("1")})},
        // Keys at the rate prompt that no number takes, and a line that fills the row.
        {"rate-typing",
            joined({typing("3"), typing("x-\b\b\b7"), {{Qt::Key_Left, QString(), "ArrowLeft"}},
                typing("99999999999999999999999999999999999999"), typing("\r")}),
            false},
    };
    return all;
}

} // namespace web_scripts
