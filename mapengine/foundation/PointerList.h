#pragma once
// Doubly linked list of untyped pointers, the collection type of the whole
// program. The lists never own their items: removing nodes or destroying the
// list frees the nodes only; whoever put an object in deletes it.

struct PointerListNode {
    void* item = nullptr;
    PointerListNode* next = nullptr;
    PointerListNode* prev = nullptr;
};

// A cursor is a PointerListNode* held by the caller; a null cursor stands
// before the first node (and after the last). The usual loop:
//   for (void* p = list.GetFirst(cur); cur; p = list.GetNext(cur)) { ... }
class CPointerList {
public:
    CPointerList() = default;
    // Virtual so that an indexed list deleted through a base pointer is safe.
    virtual ~CPointerList();
    // Nodes are owned: a shallow copy would free them twice. Use Assign.
    CPointerList(const CPointerList&) = delete;
    CPointerList& operator=(const CPointerList&) = delete;

    virtual void AddTail(void* item);
    virtual void AddHead(void* item);
    // Position 0 (or below) prepends, a position at or beyond the count appends.
    virtual void InsertAt(void* item, int i);
    // Becomes a copy of the non-null items of other, in order.
    virtual void Assign(const CPointerList& other);
    // Frees the cursor's node and returns the new count; the cursor moves to
    // the previous node (null when the first was removed) so that GetNext
    // yields the node that followed. A null cursor changes nothing.
    virtual int RemoveAt(PointerListNode*& cursor);
    // Removes the first node holding item; returns the new count, or 0 when
    // the item is not in the list.
    virtual int Remove(void* item);
    virtual void SetAt(int i, void* item);
    // Item at position i with the cursor on its node; null item and cursor
    // when i is outside the list.
    virtual void* GetAt(PointerListNode*& cursor, int i);

    void RemoveAll();
    int GetCount() const { return m_count; }
    void* GetFirst(PointerListNode*& cursor) const;
    void* GetNext(PointerListNode*& cursor) const;
    void* GetLast(PointerListNode*& cursor) const;
    void* GetPrev(PointerListNode*& cursor) const;

protected:
    // Walks from whichever end is nearer; null outside the list.
    PointerListNode* NodeAt(int i) const;

    PointerListNode* m_first = nullptr;
    PointerListNode* m_last = nullptr;
    int m_count = 0;
};

// A list read row by row by position (result lists): a sampled index of up to
// 100 nodes plus the last node reached keep each read short. Call BuildIndex
// after filling the list; any structural change drops the index.
class CIndexedPointerList : public CPointerList {
public:
    static constexpr int kSamples = 100;
    // Reads within this distance of the last node reached walk from it.
    static constexpr int kNearby = 4;

    void AddTail(void* item) override;
    void AddHead(void* item) override;
    void InsertAt(void* item, int i) override;
    void Assign(const CPointerList& other) override;
    int RemoveAt(PointerListNode*& cursor) override;
    int Remove(void* item) override;
    void* GetAt(PointerListNode*& cursor, int i) override;

    void BuildIndex();
    bool IsIndexValid() const { return m_indexValid; }
    // Position recorded in sample k of a valid index, -1 otherwise.
    int SamplePosition(int k) const;

private:
    void DropIndex();

    bool m_indexValid = false;
    int m_step = 0;
    PointerListNode* m_sampleNode[kSamples] = {};
    int m_samplePos[kSamples] = {};
    PointerListNode* m_lastNode = nullptr;
    int m_lastPos = -1;
};

// The first item of a list of T that match accepts, or null.
template <class T, class F>
T* FindInList(const CPointerList& list, F match)
{
    PointerListNode* cursor = nullptr;
    for (void* p = list.GetFirst(cursor); cursor; p = list.GetNext(cursor))
        if (match(*static_cast<T*>(p)))
            return static_cast<T*>(p);
    return nullptr;
}
