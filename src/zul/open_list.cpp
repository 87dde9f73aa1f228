/*
 * Implements OpenList as a 64-bucket ring for keys on the key step near the smallest key, plus a
 * binary min-heap for all other keys; pop merges the two by rank. push stamps each entry with a
 * fresh seq and records it in openSeq_, and pop discards any entry whose seq no longer matches, so
 * closing and reopening need no removal. reset must run with the cell count before push, pop or
 * isOpen, since openSeq_ is indexed by cell.
 */
#include "zul/open_list.h"

namespace zul {

// A zero or negative step becomes 1, so push never divides or takes a remainder by zero.
OpenList::OpenList(int keyStep) : keyStep_(keyStep > 0 ? keyStep : 1), buckets_(kBuckets) {}

void OpenList::reset(std::size_t cellCount) {
    for (Bucket& b : buckets_)
        b.clear();
    ringEntries_ = 0;
    baseKey_ = 0;
    baseBucket_ = 0;
    far_.clear();
    // Seq 0 marks a cell as not open, so numbering starts at 1.
    openSeq_.assign(cellCount, 0);
    nextSeq_ = 1;
}

std::uint64_t OpenList::rank(int key, bool diagonal, std::uint32_t seq) {
    // The key with its sign bit flipped orders signed keys as unsigned numbers. A search opens
    // at most eight entries per cell, so seq stays below 2^31.
    const std::uint64_t k = static_cast<std::uint32_t>(key) ^ 0x80000000u;
    // Example: key 100, straight, seq 7 gives (100 ^ 0x80000000) << 32 | 7; key -1 maps to
    // 0x7FFFFFFF, below key 0 at 0x80000000.
    return k << 32 | static_cast<std::uint64_t>(diagonal) << 31 | seq;
}

void OpenList::push(std::uint32_t index, int key, bool diagonal) {
    const std::uint32_t seq = nextSeq_++;
    openSeq_[index] = seq;
    // ringEntries_ counts stale entries too, so the ring is rebased only when its buckets hold
    // nothing at all.
    if (ringEntries_ == 0) {
        baseKey_ = key;  // all buckets are empty: the ring starts at this key
        baseBucket_ = 0;
    }
    const std::int64_t offset = static_cast<std::int64_t>(key) - baseKey_;
    // With step 100 and base 200: key 500 goes to bucket base + 3; key 250 (not a multiple) and
    // key 6600 (64 steps away) go to the heap.
    if (offset >= 0 && offset % keyStep_ == 0 && offset / keyStep_ < static_cast<std::int64_t>(kBuckets)) {
        Bucket& b = buckets_[(baseBucket_ + static_cast<std::size_t>(offset / keyStep_)) % kBuckets];
        (diagonal ? b.diagonal : b.straight).push_back(Entry{index, seq});
        ++ringEntries_;
    } else {
        farPush(FarEntry{rank(key, diagonal, seq), index});
    }
}

bool OpenList::pop(std::uint32_t& index) {
    for (;;) {
        Entry entry{0, 0};
        bool fromRing = false;
        if (ringEntries_ > 0) {
            // The first non-empty bucket holds the ring's smallest key.
            while (buckets_[baseBucket_].empty()) {
                baseBucket_ = (baseBucket_ + 1) % kBuckets;
                baseKey_ += keyStep_;
            }
            Bucket& b = buckets_[baseBucket_];
            // A bucket's straight entries are all taken before any of its diagonal ones.
            const bool diagonal = b.straightHead == b.straight.size();
            const Entry& head = diagonal ? b.diagonal[b.diagonalHead] : b.straight[b.straightHead];
            // Seqs are unique, so ranks never tie, and the ring's head is taken only when it ranks
            // strictly below the heap's top.
            if (far_.empty() || rank(static_cast<int>(baseKey_), diagonal, head.seq) < far_.front().rank) {
                entry = head;
                ++(diagonal ? b.diagonalHead : b.straightHead);
                --ringEntries_;
                fromRing = true;
                // Clearing a drained bucket lets its vectors be refilled from index 0 when the
                // ring wraps round to it.
                if (b.empty())
                    b.clear();
            }
        }
        if (!fromRing) {
            if (far_.empty())
                return false;
            const FarEntry e = farPop();
            // The low 31 bits of a rank hold the seq.
            entry = Entry{e.index, static_cast<std::uint32_t>(e.rank & 0x7FFFFFFFu)};
        }
        // A seq that no longer matches means the cell was closed or pushed again with a newer
        // entry.
        if (openSeq_[entry.index] != entry.seq)
            continue;  // closed already, or reopened since
        openSeq_[entry.index] = 0;
        index = entry.index;
        return true;
    }
}

void OpenList::farPush(const FarEntry& entry) {
    std::size_t hole = far_.size();
    far_.push_back(entry);
    FarEntry* h = far_.data();
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        // Sift-up: parents are moved down into the hole until one ranks no higher than the new
        // entry.
        if (h[parent].rank <= entry.rank)
            break;
        h[hole] = h[parent];
        hole = parent;
    }
    h[hole] = entry;
}

OpenList::FarEntry OpenList::farPop() {
    FarEntry* h = far_.data();
    const FarEntry top = h[0];
    const FarEntry last = far_.back();
    far_.pop_back();
    const std::size_t n = far_.size();
    if (n == 0)
        return top;
    std::size_t hole = 0;
    // Sift-down of the former last element from the root, always following the smaller-ranked
    // child.
    for (std::size_t child = 1; child < n; child = 2 * hole + 1) {
        if (child + 1 < n && h[child + 1].rank < h[child].rank)
            ++child;
        if (last.rank <= h[child].rank)
            break;
        h[hole] = h[child];
        hole = child;
    }
    h[hole] = last;
    return top;
}

}  // namespace zul
