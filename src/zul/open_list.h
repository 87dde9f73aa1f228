// The path finder's open list: a priority queue of cell indexes with an index of the open
// cells. Cells come out by key, then those opened by a straight step before those opened by a
// diagonal one, then in the order in which they were opened.
//
// Keys that are multiples of the key step and lie within 64 steps of the smallest key go into
// a ring of buckets, which opens and takes cells in constant time (the path finder's keys are
// sums of step costs of 100); any other key goes into a binary heap. Reopening a cell with
// another key leaves its earlier entry behind, which is skipped when it comes up.
#ifndef ZUL_OPEN_LIST_H
#define ZUL_OPEN_LIST_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zul {

class OpenList {
public:
    explicit OpenList(int keyStep);

    // Empties the list for cells 0 .. cellCount - 1.
    void reset(std::size_t cellCount);

    // Opens the cell, or reopens it with a new key and kind of step.
    void push(std::uint32_t index, int key, bool diagonal);

    // Takes the first open cell; false when no cell is open.
    bool pop(std::uint32_t& index);

    bool isOpen(std::uint32_t index) const { return openSeq_[index] != 0; }

private:
    struct Entry {
        std::uint32_t index;
        std::uint32_t seq;
    };
    struct Bucket {
        std::vector<Entry> straight;
        std::vector<Entry> diagonal;
        std::size_t straightHead = 0;
        std::size_t diagonalHead = 0;
        bool empty() const { return straightHead == straight.size() && diagonalHead == diagonal.size(); }
        void clear() {
            straight.clear();
            diagonal.clear();
            straightHead = diagonalHead = 0;
        }
    };
    struct FarEntry {
        std::uint64_t rank;
        std::uint32_t index;
    };

    static constexpr std::size_t kBuckets = 64;

    // The total order of entries: key, straight before diagonal, order of opening.
    static std::uint64_t rank(int key, bool diagonal, std::uint32_t seq);
    void farPush(const FarEntry& entry);
    FarEntry farPop();

    const int keyStep_;
    std::vector<Bucket> buckets_;
    std::size_t ringEntries_ = 0;  // entries in the buckets, skipped ones included
    std::int64_t baseKey_ = 0;     // the key of the bucket at baseBucket_
    std::size_t baseBucket_ = 0;
    std::vector<FarEntry> far_;    // a min-heap by rank
    std::vector<std::uint32_t> openSeq_;  // by cell: the seq of its live entry, 0 when not open
    std::uint32_t nextSeq_ = 1;
};

}  // namespace zul

#endif
