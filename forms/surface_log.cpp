#include "surface.h"
#include "surface_p.h"

#include <algorithm>

namespace forms {

bool Surface::record(DrawOp op)
{
    op.serial = ++m_lastSerial;
    if (op.persistent && m_heldBack) {
        if (holdBack(op))
            return true;
        drawHeldBack(true);
    }
    if (!op.persistent && m_transientHeld) {
        if (holdBack(op))
            return true;
        drawHeldBack(false);
    }
    // The drawings held back are among m_ops, which must not be forgotten before them.
    if ((m_heldBack || m_transientHeld) && m_ops.size() >= MaxOps)
        settle();
    // Bringing held drawings into the image records them again after this one was
    // numbered: it follows them, and the log and the changes stay in drawing order.
    if (op.serial < m_lastSerial)
        op.serial = ++m_lastSerial;
    const bool repeatable = op.persistent && m_opsComplete && (op.kind == DrawOp::AxisLine || op.kind == DrawOp::Text);
    const RepeatKey key = repeatable
        ? RepeatKey{op.kind, op.a, op.b, op.colour, op.width, op.text.empty() ? 0 : textHash(op.text), op.font.get()}
        : RepeatKey{};
    // A line or text drawn again where nothing has been drawn since its last drawing would
    // set its pixels to the colours they have: as a grid and its numbers drawn again over
    // a curve, of which only the parts under the curve's new piece change.
    RepeatIndex& lastDrawn = m_caches->lastDrawn;
    const LastDrawn* const last = repeatable ? lastDrawn.find(key) : nullptr;
    const auto sameText = [&] {
        if (op.kind != DrawOp::Text)
            return true;
        const DrawOp* const drawn = recordedOp(last->serial);
        return drawn && drawn->text == op.text;
    };
    if (last && untouchedSince(last->serial, last->reach) && sameText()) {
        op.reach = last->reach;
        op.changed = {};
    } else if (!draw(op)) {
        // What painted nothing needs no drawing again.
        return false;
    }
    if (!m_opsComplete)
        return true;
    if (m_ops.size() >= MaxOps) {
        m_opsComplete = false;
        m_ops.clear();
        m_caches->lastDrawn.clear();
        m_changes.clear();
        return true;
    }
    if (repeatable)
        lastDrawn.insert(key, LastDrawn{op.serial, op.reach});
    if (op.persistent && !op.changed.isEmpty())
        m_changes.push_back(Change{op.serial, op.changed});
    m_ops.push_back(std::move(op));
    return true;
}

// The drawing numbered `serial` among m_ops, which hold their drawings in the order
// they were recorded; null when it is no longer there.
const Surface::DrawOp* Surface::recordedOp(std::uint64_t serial) const
{
    const auto found = std::lower_bound(
        m_ops.begin(), m_ops.end(), serial, [](const DrawOp& op, std::uint64_t s) { return op.serial < s; });
    return found != m_ops.end() && found->serial == serial ? &*found : nullptr;
}

// Whether no persistent drawing after the one numbered `serial` changed a pixel of `reach`.
bool Surface::untouchedSince(std::uint64_t serial, const core::Rect& reach) const
{
    for (auto change = m_changes.rbegin(); change != m_changes.rend() && change->serial > serial; ++change) {
        if (change->pixels.intersects(reach))
            return false;
    }
    return true;
}

std::size_t Surface::RepeatKeyHash::operator()(const RepeatKey& key) const
{
    std::size_t seed = key.textHash;
    hashInto(seed, int(key.kind));
    hashInto(seed, key.a.x);
    hashInto(seed, key.a.y);
    hashInto(seed, key.b.x);
    hashInto(seed, key.b.y);
    hashInto(seed, key.colour);
    hashInto(seed, key.width);
    hashInto(seed, key.font);
    return seed;
}

// The slot holding the key, or the free one where it belongs.
std::size_t Surface::RepeatIndex::slotOf(const RepeatKey& key, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].generation == m_generation && !(m_slots[i].hash == hash && m_slots[i].key == key))
        i = (i + 1) & mask;
    return i;
}

const Surface::LastDrawn* Surface::RepeatIndex::find(const RepeatKey& key) const
{
    if (m_used == 0)
        return nullptr;
    const Slot& slot = m_slots[slotOf(key, RepeatKeyHash{}(key))];
    return slot.generation == m_generation ? &slot.last : nullptr;
}

void Surface::RepeatIndex::insert(const RepeatKey& key, const LastDrawn& last)
{
    // At most half the slots in use, so that a search meets a free one soon.
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    const std::size_t hash = RepeatKeyHash{}(key);
    Slot& slot = m_slots[slotOf(key, hash)];
    if (slot.generation != m_generation) {
        slot = Slot{key, last, hash, m_generation};
        ++m_used;
        return;
    }
    slot.last = last;
}

void Surface::RepeatIndex::clear()
{
    if (m_used == 0)
        return;
    m_used = 0;
    if (++m_generation == 0) {
        // Every generation was used: the slots are marked free one by one, once.
        for (Slot& slot : m_slots)
            slot.generation = 0;
        m_generation = 1;
    }
}

void Surface::RepeatIndex::grow()
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max<std::size_t>(64, m_slots.size() * 2)));
    const std::uint32_t generation = m_generation;
    m_used = 0;
    m_generation = 1;
    for (const Slot& slot : old) {
        if (slot.generation == generation) {
            m_slots[slotOf(slot.key, slot.hash)] = Slot{slot.key, slot.last, slot.hash, m_generation};
            ++m_used;
        }
    }
}

void Surface::forgetOps(bool persistentToo)
{
    if (persistentToo) {
        m_ops.clear();
        m_caches->lastDrawn.clear();
        m_changes.clear();
        m_opsComplete = true;
        return;
    }
    std::erase_if(m_ops, [](const DrawOp& op) { return !op.persistent; });
}

} // namespace forms
