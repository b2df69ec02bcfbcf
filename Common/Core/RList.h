// The owning containers the stores are built on: Array (elements side by
// side, relocated by byte copy) and DLIST (doubly linked list).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Common/Debug/Assert.h"

extern const char* const kRListSource;  // "Common/Core/RList"

// Elements are moved between blocks by copying their bytes, so T must not
// point into itself (RString, pointers and plain data are fine; std::string is
// not). Capacity grows geometrically from 4 and counts are 32-bit.
template <class T>
class Array {
public:
    Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { Clear(); }

    // Appends an element in its empty state and returns it. Should the block
    // not grow (out of memory, reported), the result is the scratch element.
    T& Add() {
        if (count + 1 > capacity)
            SetCapacity(capacity == 0 ? 4 : capacity * 2);
        if (count + 1 > capacity)
            return Scratch();
        T* slot = new (&items[count]) T();
        count++;
        return *slot;
    }

    // Moves the elements byte-wise into a block of n slots. A request below
    // the count is ignored: it would drop live elements. When the new block
    // cannot be had, that is reported and the array stays as it was.
    void SetCapacity(uint32_t n) {
        if (items == nullptr) {
            items = Allocate(n);
            capacity = items ? n : 0;
            count = 0;
            return;
        }
        if (n < count)
            return;
        // Elements move by byte copy, which is what realloc does; a large
        // block is moved by remapping its pages, without copy or new faults.
        void* grown = std::realloc(static_cast<void*>(items), sizeof(T) * (n ? (size_t)n : 1));
        if (!R_CHECK(kRListSource, grown != nullptr, "Array: out of memory"))
            return;
        items = static_cast<T*>(grown);
        capacity = n;
    }

    // Out of range is reported; the result is then a scratch element outside
    // the array, so nothing outside the storage is read or written.
    T& operator[](uint32_t idx) { return At(idx); }
    const T& operator[](uint32_t idx) const { return const_cast<Array*>(this)->At(idx); }

    void Clear() {
        if (items != nullptr) {
            for (uint32_t i = 0; i < count; i++)
                items[i].~T();
            std::free(items);
            items = nullptr;
        }
        capacity = 0;
        count = 0;
    }

    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

private:
    static T* Allocate(uint32_t n) {
        return static_cast<T*>(std::malloc(sizeof(T) * (n ? (size_t)n : 1)));
    }
    // Stands in for an element that does not exist; emptied on every use.
    static T& Scratch() {
        static T scratch;
        scratch = T();
        return scratch;
    }
    T& At(uint32_t idx) {
        uint32_t cnt = count;
        if (!R_CHECK(kRListSource, idx<cnt, "Array::[] index out of bounds!"))
            return Scratch();
        return items[idx];
    }

    T* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};

template <class T>
class DLIST {
public:
    struct Node {
        T data;
        Node* next = nullptr;
        Node* prev = nullptr;
    };

    DLIST() = default;
    DLIST(const DLIST&) = delete;
    DLIST& operator=(const DLIST&) = delete;
    ~DLIST() { Clear(); }

    // Appends a node with the payload in its empty state; null when out of memory.
    Node* PushBack() {
        Node* node = new (std::nothrow) Node();
        if (node == nullptr)
            return nullptr;
        Link(node);
        return node;
    }
    // Links a node with the payload in its empty state in front of next
    // (null: at the end, as PushBack); null when out of memory.
    Node* InsertBefore(Node* next) {
        if (next == nullptr)
            return PushBack();
        Node* node = new (std::nothrow) Node();
        if (node == nullptr)
            return nullptr;
        node->next = next;
        node->prev = next->prev;
        if (next->prev)
            next->prev->next = node;
        else
            head = node;
        next->prev = node;
        count++;
        return node;
    }
    // Appends a copy of payload (assigned to a new empty payload); 1 on
    // success, 0 when out of memory.
    int PushBackCopy(const T& payload) {
        Node* node = PushBack();
        if (node == nullptr)
            return 0;
        node->data = payload;
        return 1;
    }
    // Unlinks and destroys node; returns its former successor (null for null).
    Node* Remove(Node* node) {
        if (node == nullptr)
            return nullptr;
        Node* next = node->next;
        if (node->prev)
            node->prev->next = node->next;
        else
            head = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            tail = node->prev;
        count--;
        delete node;
        return next;
    }
    // Access by index with a bounds check; the walk costs linear time.
    T& operator[](int i) {
        int nElem = count;
        if (!R_CHECK(kRListSource,
                     i>=0 && i<nElem && "DLIST::[]: trying to acces out of list bounds")) {
            static T scratch;  // stands in for the missing element
            scratch = T();
            return scratch;
        }
        return GetNode(i)->data;
    }
    // Lookup by index: null outside 0..count-1, without a report.
    Node* GetNode(int i) const {
        if (i < 0 || i >= count)
            return nullptr;
        Node* node = head;
        while (i-- > 0)
            node = node->next;
        return node;
    }
    void Clear() {
        while (head != nullptr) {
            Node* node = head;
            head = head->next;
            delete node;
        }
        count = 0;
        tail = nullptr;
    }

    int Count() const { return count; }
    Node* Head() const { return head; }
    Node* Tail() const { return tail; }

private:
    void Link(Node* node) {
        node->next = nullptr;
        node->prev = tail;
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
        count++;
    }

    Node* head = nullptr;
    Node* tail = nullptr;
    int count = 0;
};
