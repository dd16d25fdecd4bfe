#include "screen_model.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

using namespace parastep;

namespace {

// A host with no picture: it serves the keys of a script one by one and notes, for the
// cursor's row, which cells it was told had changed since the last key.
class ScriptedScreen : public ScreenModel {
public:
    // What the script's end throws out of the wait for a key: no host's own exception.
    struct OutOfKeys {};

    explicit ScriptedScreen(std::u16string keys)
        : m_script(std::move(keys))
    {}

    std::u16string InKey() override
    {
        checkReported();
        if (m_next == m_script.size())
            throw OutOfKeys{};
        queueKeys(std::u16string(1, m_script[m_next++]));
        return takeKey();
    }
    void dropKeys() override { clearKeys(); }
    void DrawLine(float, float, float, float, int) override {}
    void DrawCircle(float, float, float, int, float, float, float, int) override {}
    void DrawSymbol(float, float, const std::u16string&, int, int, int) override {}
    void EndProgram() override {}

    // Cells of the cursor's row that changed, or that the cursor left or reached, without
    // being reported, as "key N: column C".
    const std::vector<std::string>& unreported() const { return m_unreported; }

protected:
    void planeCleared(std::uint32_t) override {}
    void textChanged() override { takeSnapshot(); }
    void cellsChanged(int column, int count) override
    {
        for (int c = column; c < column + count; ++c)
            m_reported.at(std::size_t(c)) = true;
    }

private:
    struct Seen {
        char16_t character = 0;
        bool isTail = false;
        int colour = 0;
        bool operator==(const Seen&) const = default;
    };

    Seen seen(int column) const
    {
        const Cell& cell = cellAt(column, cursorRow());
        return {cell.character, cell.isTail, cell.colour};
    }

    void takeSnapshot()
    {
        for (int column = 0; column < Columns; ++column)
            m_snapshot[std::size_t(column)] = seen(column);
        m_reported.fill(false);
        m_cursor = cursorColumn();
    }

    void checkReported()
    {
        const auto note = [this](int column) {
            if (!m_reported.at(std::size_t(column)))
                m_unreported.push_back("key " + std::to_string(m_next) + ": column " + std::to_string(column));
        };
        for (int column = 0; column < Columns; ++column) {
            if (!(seen(column) == m_snapshot[std::size_t(column)]))
                note(column);
        }
        if (cursorColumn() != m_cursor) {
            note(m_cursor);
            note(cursorColumn());
        }
        takeSnapshot();
    }

    std::u16string m_script;
    std::size_t m_next = 0;
    std::array<Seen, Columns> m_snapshot{};
    std::array<bool, Columns> m_reported{};
    int m_cursor = 0;
    std::vector<std::string> m_unreported;
};

struct TypedLine {
    const char* name;
    int promptColumn;
    std::u16string keys; // \b is Backspace; Return is added
};

void PrintTo(const TypedLine& line, std::ostream* os)
{
    *os << line.name;
}

class LineKeys : public testing::TestWithParam<TypedLine> {};

// A host that repaints only what a typed key reports misses nothing: every cell the key
// changed and both places of the input cursor are among them.
TEST_P(LineKeys, ReportEveryCellTheyChange)
{
    const TypedLine& line = GetParam();
    ScriptedScreen screen(line.keys + u"\r");
    screen.Locate(line.promptColumn, 3);
    screen.InputNumber(u"?");
    EXPECT_EQ(screen.unreported(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Lines, LineKeys,
    testing::Values(TypedLine{"HalfWidth", 10, u"12.5"}, TypedLine{"FullWidth", 10, u"あ漢"},
        TypedLine{"BackspaceOverFullWidth", 10, u"1あ\b\b"}, TypedLine{"BackspaceOnAnEmptyLine", 10, u"\b\b3"},
        TypedLine{"MixedAfterBackspace", 10, u"あ\b7い\b\b"}, TypedLine{"AtTheRowsEnd", 75, u"12あ34\b\b5"}),
    [](const testing::TestParamInfo<TypedLine>& info) { return std::string(info.param.name); });

// Whatever ends the wait for a key, the line's input cursor does not stay on screen.
TEST(LineInput, EndedByAnyExceptionLeavesNoInputCursor)
{
    ScriptedScreen screen(u"42");
    screen.Locate(0, 5);
    EXPECT_THROW(screen.InputNumber(u"?"), ScriptedScreen::OutOfKeys);
    EXPECT_FALSE(screen.inputActive());
    EXPECT_EQ(screen.rowText(5).substr(0, 3), u"?42");
}

} // namespace
