/*
 * A doubly linked list of untyped item pointers that owns its nodes but never deletes the items,
 * walked with node cursors or by position. CIndexedPointerList adds a set of sampled nodes and a
 * memory of the last position read, so that GetAt need not walk from an end. Its adding and
 * removing methods drop that index before calling the base list. BuildIndex must be called again
 * after such a change before GetAt uses samples; until then GetAt falls back to the base walk.
 */
#include "mapengine/foundation/PointerList.h"

#include <vector>

CPointerList::~CPointerList()
{
    RemoveAll();
}

void CPointerList::AddTail(void* item)
{
    auto* node = new PointerListNode{item, nullptr, m_last};
    if (m_last)
        m_last->next = node;
    else
        m_first = node;
    m_last = node;
    ++m_count;
}

void CPointerList::AddHead(void* item)
{
    auto* node = new PointerListNode{item, m_first, nullptr};
    if (m_first)
        m_first->prev = node;
    else
        m_last = node;
    m_first = node;
    ++m_count;
}

void CPointerList::InsertAt(void* item, int i)
{
    if (i <= 0) {
        AddHead(item);
        return;
    }
    if (i >= m_count) {
        AddTail(item);
        return;
    }
    PointerListNode* at = nullptr;
    GetAt(at, i);
    // 0 < i < count, so the node exists and has a predecessor.
    auto* node = new PointerListNode{item, at, at->prev};
    at->prev->next = node;
    at->prev = node;
    ++m_count;
}

void CPointerList::Assign(const CPointerList& other)
{
    if (&other == this) {
        // Emptying first would lose the items: keep them, drop the nulls.
        std::vector<void*> items;
        items.reserve(m_count);
        for (PointerListNode* n = m_first; n; n = n->next)
            items.push_back(n->item);
        RemoveAll();
        for (void* item : items)
            if (item)
                AddTail(item);
        return;
    }
    RemoveAll();
    for (PointerListNode* n = other.m_first; n; n = n->next)
        if (n->item)
            AddTail(n->item);
}

int CPointerList::RemoveAt(PointerListNode*& cursor)
{
    PointerListNode* node = cursor;
    // A null cursor removes nothing and returns the unchanged count.
    if (!node)
        return m_count;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_last = node->prev;
    // The cursor steps back to the predecessor, so a loop that then calls GetNext reaches the
    // removed node's successor. At the head the cursor becomes null, and GetNext then restarts at
    // the new first node.
    cursor = node->prev;
    delete node;
    return --m_count;
}

int CPointerList::Remove(void* item)
{
    for (PointerListNode* n = m_first; n; n = n->next) {
        // Only the first node holding this pointer is removed.
        if (n->item == item) {
            PointerListNode* cursor = n;
            return RemoveAt(cursor);
        }
    }
    return 0;
}

void CPointerList::SetAt(int i, void* item)
{
    PointerListNode* cursor = nullptr;
    GetAt(cursor, i);
    if (cursor)
        cursor->item = item;
}

void* CPointerList::GetAt(PointerListNode*& cursor, int i)
{
    cursor = NodeAt(i);
    return cursor ? cursor->item : nullptr;
}

PointerListNode* CPointerList::NodeAt(int i) const
{
    if (i < 0 || i >= m_count)
        return nullptr;
    PointerListNode* n;
    // Walks from whichever end is nearer: with 10 nodes, index 3 goes forward from the head and
    // index 7 goes back from the tail.
    if (2 * i < m_count) {
        n = m_first;
        for (int p = 0; p < i; ++p)
            n = n->next;
    } else {
        n = m_last;
        for (int p = m_count - 1; p > i; --p)
            n = n->prev;
    }
    return n;
}

void CPointerList::RemoveAll()
{
    PointerListNode* n = m_first;
    while (n) {
        PointerListNode* next = n->next;
        delete n;
        n = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
}

void* CPointerList::GetFirst(PointerListNode*& cursor) const
{
    cursor = m_first;
    return cursor ? cursor->item : nullptr;
}

void* CPointerList::GetNext(PointerListNode*& cursor) const
{
    // A null cursor starts at the first node, so a call made after the end restarts the walk.
    cursor = cursor ? cursor->next : m_first;
    return cursor ? cursor->item : nullptr;
}

void* CPointerList::GetLast(PointerListNode*& cursor) const
{
    cursor = m_last;
    return cursor ? cursor->item : nullptr;
}

void* CPointerList::GetPrev(PointerListNode*& cursor) const
{
    cursor = cursor ? cursor->prev : m_last;
    return cursor ? cursor->item : nullptr;
}

// ---------------------------------------------------------------------------

void CIndexedPointerList::DropIndex()
{
    m_indexValid = false;
    m_lastNode = nullptr;
    m_lastPos = -1;
}

void CIndexedPointerList::AddTail(void* item)
{
    DropIndex();
    CPointerList::AddTail(item);
}

void CIndexedPointerList::AddHead(void* item)
{
    DropIndex();
    CPointerList::AddHead(item);
}

void CIndexedPointerList::InsertAt(void* item, int i)
{
    DropIndex();
    CPointerList::InsertAt(item, i);
}

void CIndexedPointerList::Assign(const CPointerList& other)
{
    DropIndex();
    CPointerList::Assign(other);
}

int CIndexedPointerList::RemoveAt(PointerListNode*& cursor)
{
    DropIndex();
    return CPointerList::RemoveAt(cursor);
}

int CIndexedPointerList::Remove(void* item)
{
    DropIndex();
    return CPointerList::Remove(item);
}

void CIndexedPointerList::BuildIndex()
{
    m_lastNode = nullptr;
    m_lastPos = -1;
    // Short lists are not indexed; GetAt then walks from the ends, as the base list does.
    if (m_count <= kSamples) {
        m_indexValid = false;
        return;
    }
    if (m_indexValid)
        return;
    // m_step is at least 1 here. If kSamples were 10, 25 nodes would give a step of 2, with
    // samples at positions 0, 2, ..., 18.
    m_step = m_count / kSamples;
    int p = 0;
    for (PointerListNode* n = m_first; n && p / m_step < kSamples; n = n->next, ++p) {
        if (p % m_step == 0) {
            m_sampleNode[p / m_step] = n;
            m_samplePos[p / m_step] = p;
        }
    }
    m_indexValid = true;
}

int CIndexedPointerList::SamplePosition(int k) const
{
    if (!m_indexValid || k < 0 || k >= kSamples)
        return -1;
    return m_samplePos[k];
}

void* CIndexedPointerList::GetAt(PointerListNode*& cursor, int i)
{
    if (!m_indexValid) {
        m_lastNode = nullptr;
        m_lastPos = -1;
        return CPointerList::GetAt(cursor, i);
    }
    // RemoveAll is not virtual: a count of 0 also stops here.
    if (i < 0 || i >= m_count) {
        cursor = nullptr;
        return nullptr;
    }
    PointerListNode* n;
    int p;
    // A position within kNearby of the last one read walks from the last node found, in either
    // direction.
    if (m_lastPos >= 0 && m_lastPos - i <= kNearby && i - m_lastPos <= kNearby) {
        n = m_lastNode;
        p = m_lastPos;
    } else {
        // Otherwise the walk starts at the sample at or below i. When the division runs past the
        // last sample, k is clamped to it, so this walk only goes forward.
        int k = i / m_step;
        if (k >= kSamples)
            k = kSamples - 1;
        n = m_sampleNode[k];
        p = m_samplePos[k];
    }
    for (; p < i; ++p)
        n = n->next;
    for (; p > i; --p)
        n = n->prev;
    // Remembered so that sequential GetAt calls cost one step each.
    m_lastNode = n;
    m_lastPos = i;
    cursor = n;
    return n->item;
}
