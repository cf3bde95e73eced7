#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Bytes as a stream or a file holds them.
using Bytes = std::vector<std::uint8_t>;

// The bytes of a file, empty when it cannot be read.
inline Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
