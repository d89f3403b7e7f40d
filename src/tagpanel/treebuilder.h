#pragma once

// Compile-time assembly of the tag trees and vocabularies: lists are written with their shared
// blocks, and expanded into flat constant tables while compiling.

#include "tagpanel/tagtree.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vm::tagpanel::build {

// One piece of a written list: a single name or a whole block of names.
struct Piece {
    constexpr Piece(const char* name) : one(name) {}
    constexpr Piece(std::string_view name) : one(name) {}
    template <std::size_t N>
    constexpr Piece(const std::array<std::string_view, N>& block) : many(block), isBlock(true) {}
    constexpr Piece(Names block) : many(block), isBlock(true) {}

    constexpr std::size_t size() const { return isBlock ? many.size() : 1; }

    std::string_view one;
    Names many;
    bool isBlock = false;
};

// The names of a written list, blocks expanded in place.
template <const auto& Pieces>
constexpr auto expand()
{
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const Piece& p : Pieces)
            n += p.size();
        return n;
    }();
    std::array<std::string_view, count> out{};
    std::size_t i = 0;
    for (const Piece& p : Pieces) {
        if (p.isBlock) {
            for (std::string_view s : p.many)
                out[i++] = s;
        } else {
            out[i++] = p.one;
        }
    }
    return out;
}

template <std::size_t N>
struct FixedString {
    char chars[N]{};
    constexpr FixedString(const char (&s)[N]) { std::copy_n(s, N, chars); }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

// The first Count names of Block, each written as "Prefix-name" ("HeaderStyle-BackColor").
template <FixedString Prefix, const auto& Block, std::size_t Count = std::size(Block)>
struct Prefixed {
    static_assert(Count <= std::size(Block));
    static constexpr std::size_t length = [] {
        std::size_t n = 0;
        for (std::size_t k = 0; k < Count; ++k)
            n += Prefix.view().size() + 1 + Block[k].size();
        return n;
    }();
    static constexpr std::array<char, length> chars = [] {
        std::array<char, length> a{};
        std::size_t i = 0;
        for (std::size_t k = 0; k < Count; ++k) {
            for (char c : Prefix.view())
                a[i++] = c;
            a[i++] = '-';
            for (char c : Block[k])
                a[i++] = c;
        }
        return a;
    }();
    static constexpr std::array<std::string_view, Count> names = [] {
        std::array<std::string_view, Count> r{};
        std::size_t at = 0;
        for (std::size_t k = 0; k < Count; ++k) {
            const std::size_t len = Prefix.view().size() + 1 + Block[k].size();
            r[k] = std::string_view(chars.data() + at, len);
            at += len;
        }
        return r;
    }();
};

// A root of a two-level tree: optionally a leading snippet child, then its names.
struct RootSpec {
    std::string_view key;
    std::string_view text;
    int image = ImageTag;
    Names children = {};
    int childImage = ImageItem;
    std::string_view lead = {};
    int leadImage = ImageItem;
};

// Whether a tree shows a name again that its root already holds.
enum class Repeats { Keep, Drop };

constexpr bool heldBefore(Names names, std::size_t i)
{
    for (std::size_t j = 0; j < i; ++j) {
        if (names[j] == names[i])
            return true;
    }
    return false;
}

template <Repeats R>
constexpr std::size_t childCount(const RootSpec& root)
{
    std::size_t n = root.lead.empty() ? 0 : 1;
    for (std::size_t i = 0; i < root.children.size(); ++i) {
        if (R == Repeats::Keep || !heldBefore(root.children, i))
            ++n;
    }
    return n;
}

// Roots [First, Last) of Roots, depth first, as one table.
template <const auto& Roots, Repeats R = Repeats::Keep, std::size_t First = 0,
          std::size_t Last = std::size(Roots)>
constexpr auto buildTree()
{
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (std::size_t r = First; r < Last; ++r)
            n += 1 + childCount<R>(Roots[r]);
        return n;
    }();
    std::array<TagTreeEntry, count> out{};
    std::size_t i = 0;
    for (std::size_t r = First; r < Last; ++r) {
        const RootSpec& root = Roots[r];
        const int at = int(i);
        out[i++] = {-1, root.key, root.text, root.image};
        if (!root.lead.empty())
            out[i++] = {at, {}, root.lead, root.leadImage};
        for (std::size_t c = 0; c < root.children.size(); ++c) {
            if (R == Repeats::Keep || !heldBefore(root.children, c))
                out[i++] = {at, {}, root.children[c], root.childImage};
        }
    }
    return out;
}

// Roots made from the labels of a vocabulary: no key, the label as text.
template <const auto& Labels>
constexpr auto rootsFromLabels()
{
    std::array<RootSpec, std::size(Labels)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = RootSpec{{}, Labels[i].label, ImageTag, Labels[i].items};
    return out;
}

// A row of a deeper tree: its level (0 for a root) decides its parent, the row last given one
// level up.
struct LevelRow {
    int level;
    std::string_view key;
    std::string_view text;
    int image;
};

template <const auto& Rows>
constexpr auto buildLeveled()
{
    std::array<TagTreeEntry, std::size(Rows)> out{};
    std::array<int, 8> last{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const LevelRow& row = Rows[i];
        out[i] = {row.level == 0 ? -1 : last[std::size_t(row.level - 1)], row.key, row.text, row.image};
        last[std::size_t(row.level)] = int(i);
    }
    return out;
}

} // namespace vm::tagpanel::build
