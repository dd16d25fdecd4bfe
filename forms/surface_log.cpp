#include "surface.h"
#include "surface_p.h"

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
    const bool repeatable = op.persistent && m_opsComplete && (op.kind == DrawOp::AxisLine || op.kind == DrawOp::Text);
    const RepeatKey key
        = repeatable ? RepeatKey{op.kind, op.a, op.b, op.colour, op.width, op.text, op.font.get()} : RepeatKey{};
    // A line or text drawn again where nothing has been drawn since its last drawing would
    // set its pixels to the colours they have: as a grid and its numbers drawn again over
    // a curve, of which only the parts under the curve's new piece change.
    QHash<RepeatKey, LastDrawn>& lastDrawn = m_caches->lastDrawn;
    const auto last = repeatable ? lastDrawn.constFind(key) : lastDrawn.constEnd();
    if (last != lastDrawn.constEnd() && untouchedSince(last->serial, last->reach)) {
        op.reach = last->reach;
        op.changed = QRect();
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

// Whether no persistent drawing after the one numbered `serial` changed a pixel of `reach`.
bool Surface::untouchedSince(std::uint64_t serial, const QRect& reach) const
{
    for (auto change = m_changes.rbegin(); change != m_changes.rend() && change->serial > serial; ++change) {
        if (change->pixels.intersects(reach))
            return false;
    }
    return true;
}

std::size_t qHash(const Surface::RepeatKey& key, std::size_t seed)
{
    return qHashMulti(seed, key.kind, key.a.x, key.a.y, key.b.x, key.b.y, key.colour, key.width, key.text,
        reinterpret_cast<quintptr>(key.font));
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
