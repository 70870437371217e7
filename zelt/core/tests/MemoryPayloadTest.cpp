/*
 * Checks the raw byte helpers and the Payload buffer by fixed inputs and exact expected bytes. The
 * helper tests run on plain arrays, with neighbouring bytes that would show a write or read
 * outside the requested range. The Payload tests build handles by constructor or by valueBuffer,
 * and compare them with constructor-made payloads, so equality by content carries much of the
 * checking. Copies of a handle share one block of bytes, which is why writes, wipe and
 * overwriteIfSole are each watched through a second handle.
 */
#include <cstring>
#include <stdexcept>
#include <string>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/core/Memory.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"

using namespace zelt::core;

TEST(Memory, MemZeroAndCopy) {
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The result points one past the cleared range: start 2 plus length 4 gives bytes + 6. A
    // length of zero therefore returns the start pointer itself.
    EXPECT_EQ(memZero(bytes + 2, 4), bytes + 6);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{1, 2, 0, 0, 0, 0, 7, 8}));
    EXPECT_EQ(memZero(bytes, 0), bytes);

    uint8_t dst[4] = {9, 9, 9, 9};
    const uint8_t src[5] = {1, 2, 3, 4, 5};
    // The second argument is the room at the destination and the fourth the count to copy. A null
    // on either side gives 22 and a count above the room gives 34; callers must look at the
    // result, since nothing is thrown.
    EXPECT_EQ(memCopy(nullptr, 4, src, 4), 22);
    EXPECT_EQ(memCopy(dst, 4, nullptr, 4), 22);
    EXPECT_EQ(memCopy(dst, 4, src, 5), 34);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{9, 9, 9, 9})); // untouched on failure
    EXPECT_EQ(memCopy(dst, 4, src, 3), 0);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{1, 2, 3, 9}));

    // Overlap in both directions behaves like memmove.
    uint8_t buf[6] = {1, 2, 3, 4, 5, 6};
    // Source and destination share three bytes. A plain front-to-back byte loop would carry the
    // first 1 along and leave 1, 1, 1, 1, 1, 6.
    EXPECT_EQ(memCopy(buf + 1, 5, buf, 4), 0);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 6), (std::vector<uint8_t>{1, 1, 2, 3, 4, 6}));
    // Starts from the result of the copy above, 1, 1, 2, 3, 4, 6: the last four bytes move to the
    // front, and the final 4, 6 stay because nothing is written there.
    EXPECT_EQ(memCopy(buf, 6, buf + 2, 4), 0);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 6), (std::vector<uint8_t>{2, 3, 4, 6, 4, 6}));
}

TEST(Memory, ByteOrderHelpers) {
    EXPECT_EQ(byteSwap32(0x11223344u), 0x44332211u);
    // The value starts at offset 1, between 0xFF and 0xEE, so an offset wrong by one would pull a
    // marker byte into the result. The first byte read is the lowest one.
    const uint8_t le[10] = {0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xEE};
    EXPECT_EQ(bytesToUint64(le, 1), 0x0807060504030201ull);

    uint8_t ata[7] = {'e', 'T', 't', 's', 0x7B, 0x00, 0x80};
    // Pairs are swapped, so "eTts" becomes "Test", and bytes such as 0x7B and 0x00 turn into
    // blanks. The seventh byte has no partner: it stays in place but is still blanked.
    swapAtaStringBytes(ata, sizeof ata);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ata), 7), std::string("Test  ") + ' ');
    swapAtaStringBytes(nullptr, 4);

    uint8_t odd[5] = {1, 2, 3, 4, 5};
    reverseBytes(odd, 5);
    EXPECT_EQ(std::vector<uint8_t>(odd, odd + 5), (std::vector<uint8_t>{5, 4, 3, 2, 1}));

    // Dwords are rounded up before one is taken off: 512 / 4 - 1 is 127, while 5 bytes need 2
    // dwords and give 1. Zero bytes wrap to 0xFFFFFFFF, so a caller with no data must not pass the
    // result on as a count.
    static_assert(toZeroBasedDwordCount(512) == 127 && toZeroBasedDwordCount(4096) == 1023);
    static_assert(toZeroBasedDwordCount(5) == 1 && toZeroBasedDwordCount(0) == 0xFFFFFFFFu);
}

TEST(Payload, EmptyAndSizedBuffers) {
    Payload empty;
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(Payload(0).data(), nullptr);
    EXPECT_EQ(empty, Payload(0));

    Payload p(100);
    ASSERT_NE(p.data(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.data()) % 4096, 0u);
    for (size_t i = 0; i < p.size(); ++i) ASSERT_EQ(p[i], 0);

    const char text[] = "abc";
    Payload copy(text, 3);
    EXPECT_EQ(std::memcmp(copy.data(), "abc", 3), 0);
    // A null source with a size is allowed and means zero-filled, not empty.
    EXPECT_EQ(Payload(nullptr, 2), Payload(2));
    EXPECT_NE(copy, Payload("abd", 3));
    EXPECT_EQ(copy, Payload("abc", 3));
}

TEST(Payload, DriverBuffersStayPageAlignedValueBuffersNeedNot) {
    // Command data buffers are made by the constructors and may go to a driver as they are.
    for (size_t size : {size_t(1), size_t(8), size_t(512), size_t(4096), size_t(65536)}) {
        // The temporary lives until the end of the full expression, so its address is read while
        // the buffer still exists.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(Payload(size).data()) % 4096, 0u) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(Payload("x", 1).data()) % 4096, 0u);
    }
    // Value buffers, small (inside the handle's block) and large, hold what they were given.
    for (size_t size : {size_t(1), size_t(31), size_t(32), size_t(33), size_t(1024)}) {
        std::vector<uint8_t> bytes(size);
        // The pattern starts at 1 and steps by 7, wrapping at 256, so a shifted or missing byte
        // shows up in the comparison.
        for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + 1);
        Payload value = Payload::valueBuffer(bytes.data(), size);
        ASSERT_EQ(value.size(), size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(value.data()) % alignof(std::max_align_t), 0u);
        EXPECT_EQ(value, Payload(bytes.data(), size));
        EXPECT_EQ(Payload::valueBuffer(nullptr, size), Payload(size)) << "zero-filled";
        Payload shared = value;
        shared[size - 1] = 0xEE;
        EXPECT_EQ(value[size - 1], 0xEE) << "copies share the bytes";
    }
    EXPECT_EQ(Payload::valueBuffer(0).data(), nullptr);
    EXPECT_EQ(Payload::valueBuffer("abc", 0).data(), nullptr);
}

TEST(Payload, OverwriteIfSoleNeverChangesWhatAnotherHolderSees) {
    Payload sole = Payload::valueBuffer("abcd", 4);
    const uint8_t* before = sole.data();
    EXPECT_TRUE(sole.overwriteIfSole("wxyz", 4));
    // The unchanged address proves the bytes were replaced in place and not in a new block.
    EXPECT_EQ(sole.data(), before);
    EXPECT_EQ(sole, Payload("wxyz", 4));

    Payload other = sole; // a second holder: the bytes must stay as it saw them
    EXPECT_FALSE(sole.overwriteIfSole("1234", 4));
    EXPECT_EQ(other, Payload("wxyz", 4));

    Payload alone("abcd", 4);
    // Being the only holder is not enough: the new size must equal the old one, or the call
    // returns false and leaves the bytes alone.
    EXPECT_FALSE(alone.overwriteIfSole("abc", 3)) << "another size";
    EXPECT_EQ(alone, Payload("abcd", 4));
    Payload empty;
    EXPECT_FALSE(empty.overwriteIfSole("a", 1));
    EXPECT_EQ(empty.data(), nullptr);
}

TEST(Payload, CopiesShareBytesAndWipeIsSeenByAll) {
    Payload a(8);
    Payload b = a;
    b[3] = 0x5A;
    EXPECT_EQ(a.at(3), 0x5A);
    Payload c;
    c = b;
    EXPECT_EQ(c.data(), a.data());
    a.wipe();
    EXPECT_EQ(c[3], 0);
}

TEST(Payload, AccessBeyondSizeThrowsAndTouchesNothing) {
    Payload p("\x01\x02\x03", 3);
    const Payload& cp = p;
    EXPECT_EQ(p.at(2), 3);
    EXPECT_EQ(cp[2], 3);
    // The first index past the end, one far beyond it, and the largest size_t, where a check
    // written as index + 1 would wrap to 0 and pass.
    for (size_t index : {size_t(3), size_t(4096), ~size_t(0)}) {
        try {
            (void)p.at(index);
            ADD_FAILURE() << "no throw at " << index;
        } catch (const Status& s) {
            EXPECT_EQ(s, Status::requestIsOutOfBounds());
            EXPECT_EQ(s.getMessage(), "Request is out of bounds.");
        }
        EXPECT_THROW((void)cp[index], Status);
        EXPECT_THROW((void)p[index], Status);
    }
    EXPECT_THROW((void)Payload().at(0), Status);
    EXPECT_EQ(p, Payload("\x01\x02\x03", 3));
}

TEST(Payload, WriteCopiesWhatFits) {
    struct Row {
        size_t targetSize, offset, sourceSize;
        bool fitted;
        std::vector<uint8_t> expected;
    };
    // The result tells whether the whole source fitted, not whether something was written. At
    // offset 3 of 4 a two-byte source stores one byte and gives false; at offset 9 an empty source
    // gives true, as there is nothing to lose.
    const Row rows[] = {
        {4, 0, 2, true, {1, 2, 0, 0}},  {4, 0, 6, false, {1, 2, 3, 4}}, {4, 2, 2, true, {0, 0, 1, 2}},
        {4, 3, 2, false, {0, 0, 0, 1}}, {4, 4, 2, false, {0, 0, 0, 0}}, {4, 9, 0, true, {0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        Payload target(row.targetSize);
        Payload source(row.sourceSize);
        // Source bytes start at 1, so a copied byte can't be mistaken for the target's zeros.
        for (size_t i = 0; i < row.sourceSize; ++i) source[i] = uint8_t(i + 1);
        EXPECT_EQ(target.write(row.offset, source), row.fitted) << row.offset << "/" << row.sourceSize;
        EXPECT_EQ(std::vector<uint8_t>(target.data(), target.data() + target.size()), row.expected);
    }
}

TEST(Payload, SafeCastChecksTheWholeStructure) {
    struct Record {
        uint32_t a, b;
    };
    // Twelve bytes hold the eight-byte Record at offsets up to 4, since 4 + 8 = 12.
    Payload p(12);
    p[4] = 7;
    EXPECT_EQ(p.safeCast<Record>(4)->a, 7u); // exact fit
    EXPECT_EQ(reinterpret_cast<uint8_t*>(p.safeCast<Record>(0)), p.data());
    try {
        p.safeCast<Record>(5); // one byte short
        ADD_FAILURE() << "no throw";
    } catch (const std::out_of_range& e) {
        std::string text = e.what();
        EXPECT_EQ(
            text.rfind("Cast (with offsets) with payload data out of range!\nPayload size: 12\nStructure Name: ", 0),
            0u);
        // The structure name is left out of both checks because its spelling is up to the
        // compiler; only the text before and after it is fixed.
        EXPECT_NE(text.find("\nStructure Size: 8\nOffset: 5"), std::string::npos);
        EXPECT_EQ(text.back(), '5');
    }
    // In 32 bits 0xFFFFFFFF + 8 would be 7, which is below 12 and would pass the range check.
    EXPECT_THROW(p.safeCast<Record>(0xFFFFFFFFu), std::out_of_range); // no 32-bit wrap
    EXPECT_THROW(Payload().safeCast<uint8_t>(0), std::out_of_range);
}
