/*
 * A chained hash table whose callers pass the hash and equality functions with each call, plus the
 * hash functions those callers use. Insert looks the item up as its own key and, when it is
 * absent, reuses the bucket found to push a new node at the head of that chain. GetFirst and
 * GetNext walk the buckets in order through a cursor that holds the current node and bucket.
 */
#include "mapengine/foundation/HashTable.h"

#include <cmath>
#include <cstring>

struct HashNode {
    void* item;
    HashNode* next;
};

void CHashTable::Init(int buckets)
{
    Free();
    // A count that is not positive leaves no buckets: Insert then refuses and Find returns null.
    if (buckets > 0)
        m_buckets.assign(static_cast<std::size_t>(buckets), nullptr);
}

void CHashTable::Free()
{
    RemoveAll();
    m_buckets.clear();
    m_buckets.shrink_to_fit();
}

void CHashTable::RemoveAll()
{
    // head is a reference, so each bucket is left null.
    for (HashNode*& head : m_buckets) {
        while (head) {
            HashNode* next = head->next;
            delete head;
            head = next;
        }
    }
}

int CHashTable::BucketOf(const void* key, HashFunc hash) const
{
    // Unsigned so that a hash that breaks its contract still lands in the table.
    return static_cast<int>(static_cast<unsigned>(hash(key)) % m_buckets.size());
}

void* CHashTable::FindInBucket(const void* key, int bucket, EqualFunc equal) const
{
    for (HashNode* n = m_buckets[static_cast<std::size_t>(bucket)]; n; n = n->next) {
        if (equal(key, n->item) == 0)
            return n->item;
    }
    return nullptr;
}

void* CHashTable::Find(const void* key, EqualFunc equal, HashFunc hash) const
{
    int bucket;
    return FindWithBucket(key, bucket, equal, hash);
}

void* CHashTable::FindWithBucket(const void* key, int& bucket, EqualFunc equal, HashFunc hash) const
{
    if (m_buckets.empty()) {
        bucket = -1;
        return nullptr;
    }
    bucket = BucketOf(key, hash);
    return FindInBucket(key, bucket, equal);
}

bool CHashTable::Insert(void* item, EqualFunc equal, HashFunc hash)
{
    int bucket;
    if (m_buckets.empty() || FindWithBucket(item, bucket, equal, hash))
        return false;
    // The bucket from the failed look-up is reused, so the hash runs only once.
    return InsertAtBucket(item, bucket);
}

bool CHashTable::InsertAtBucket(void* item, int bucket)
{
    if (bucket < 0 || bucket >= BucketCount())
        return false;
    HashNode*& head = m_buckets[static_cast<std::size_t>(bucket)];
    head = new HashNode{item, head};
    return true;
}

void* CHashTable::FirstFrom(HashCursor& cursor, int bucket) const
{
    for (; bucket < BucketCount(); ++bucket) {
        if (HashNode* n = m_buckets[static_cast<std::size_t>(bucket)]) {
            cursor.node = n;
            cursor.bucket = bucket;
            return n->item;
        }
    }
    cursor.node = nullptr;
    // At the end the cursor holds no node, so a later GetNext returns null.
    cursor.bucket = BucketCount();
    return nullptr;
}

void* CHashTable::GetFirst(HashCursor& cursor) const
{
    return FirstFrom(cursor, 0);
}

void* CHashTable::GetNext(HashCursor& cursor) const
{
    if (!cursor.node)
        return nullptr;
    if (cursor.node->next) {
        cursor.node = cursor.node->next;
        return cursor.node->item;
    }
    return FirstFrom(cursor, cursor.bucket + 1);
}

namespace {

// |sum| within 0..INT32_MAX: unchanged when it fits, else its low 31 bits.
int FoldAbs(int64_t sum)
{
    // Negated as unsigned so that the most negative sum has a magnitude too. A sum of 3000000000
    // exceeds INT32_MAX and folds to 852516352.
    const uint64_t magnitude = sum < 0 ? 0 - static_cast<uint64_t>(sum) : static_cast<uint64_t>(sum);
    return static_cast<int>(magnitude & 0x7FFFFFFFu);
}

int32_t FloatBits(float f)
{
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

int HashIntSum(const int32_t* values, int count)
{
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return FoldAbs(sum);
}

int HashFloatBits(float x, float y)
{
    return FoldAbs(static_cast<int64_t>(FloatBits(x)) + FloatBits(y));
}

int HashAbs(int32_t id)
{
    return FoldAbs(id);
}

int HashPositionLevel(float x, float y, uint8_t level)
{
    const float v = 21.0f * level + 1475.151f * y + 123451.234375f * x;
    const float a = std::fabs(v);
    // Truncating a value beyond the int range (or not a number) would be undefined.
    if (!std::isfinite(a))
        return 0;
    // fmod keeps the result below 2^31; for example, 3e9 becomes 852516352.
    if (a >= 2147483648.0f)
        return static_cast<int>(std::fmod(a, 2147483648.0f));
    return static_cast<int>(a);
}
