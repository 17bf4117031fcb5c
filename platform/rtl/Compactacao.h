#pragma once

#include <cstddef>
#include <string>

#include "platform/rtl/Excecoes.h"

// gzip packets of the synchronous reception and of the distribution service. Data are bytes in std::string.

// One gzip member: header 1F 8B 08 00, time 0, extra flags 0, system FF, the data deflated at the default
// level, then CRC-32 and length, little-endian.
std::string CompactarGZip(const std::string& Dados);

// Output that would pass the limit of DescompactarGZip; inflating stops there.
class ELimiteDescompactacao : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Inflates gzip, zlib or raw deflate data (the format is recognised from the header). Output beyond
// LimiteBytes raises ELimiteDescompactacao, corrupt or truncated data EROZuException, with the reason.
inline constexpr size_t LimiteDescompactacaoPadrao = 64u * 1024u * 1024u;
std::string DescompactarGZip(const std::string& Dados, size_t LimiteBytes = LimiteDescompactacaoPadrao);
