#pragma once
// A chained hash table of untyped item pointers. The hash and equality
// functions are given at every call, so one table type serves keys of any
// shape; Insert passes the new item itself as the key. The table never owns
// the items: it allocates one node per insertion and nothing per look-up.
//
// Iteration runs bucket by bucket, each chain from its head, so the most
// recently inserted item of a bucket comes first.
#include <cstdint>
#include <vector>

// Never negative in normal use; the bucket is hash mod bucket count.
using HashFunc = int (*)(const void* key);
// 0 when the key matches the item, non-zero otherwise.
using EqualFunc = int (*)(const void* key, const void* item);

struct HashNode;

struct HashCursor {
    HashNode* node = nullptr;
    int bucket = 0;
};

class CHashTable {
public:
    CHashTable() = default;
    ~CHashTable() { Free(); }
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    // Frees everything, then makes the given number of empty buckets.
    void Init(int buckets);
    // RemoveAll, then frees the buckets.
    void Free();
    // Frees every node; the items are not touched and the buckets stay.
    void RemoveAll();

    void* Find(const void* key, EqualFunc equal, HashFunc hash) const;
    // False when the table has no buckets or already holds an equal item.
    bool Insert(void* item, EqualFunc equal, HashFunc hash);
    // Find that also gives the key's bucket, found or not (-1 without buckets).
    void* FindWithBucket(const void* key, int& bucket, EqualFunc equal, HashFunc hash) const;
    // Puts the item at the head of the bucket without any equality test.
    bool InsertAtBucket(void* item, int bucket);

    void* GetFirst(HashCursor& cursor) const;
    void* GetNext(HashCursor& cursor) const;

    int BucketCount() const { return static_cast<int>(m_buckets.size()); }

private:
    int BucketOf(const void* key, HashFunc hash) const;
    void* FindInBucket(const void* key, int bucket, EqualFunc equal) const;
    void* FirstFrom(HashCursor& cursor, int bucket) const;

    std::vector<HashNode*> m_buckets;
};

// Hash functions of the table's users. Each is the absolute value of a sum,
// computed in 64 bits and folded into 0..INT32_MAX, so that a sum beyond the
// int32 range never overflows; a sum within it gives its plain absolute value.
int HashIntSum(const int32_t* values, int count);
// The sum of the two floats' bit patterns read as int32.
int HashFloatBits(float x, float y);
// A single identifier.
int HashAbs(int32_t id);
// A position with a level: 21 * level + 1475.151 * y + 123451.234375 * x in
// single precision, truncated to an integer.
int HashPositionLevel(float x, float y, uint8_t level);
