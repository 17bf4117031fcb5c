#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Zip archives (libzip): files added to an archive under entry names, as an archiver's "add" does, and the
// first entry of an archive held in memory read back.

struct TEntradaZip {
    std::string Nome;           // the entry's name inside the archive (UTF-8)
    std::string ArquivoOrigem;  // the file whose bytes it holds, read when the archive is written
};

// Adds the files to the archive, creating it when missing; an entry of the same name is replaced, the other
// entries stay. libzip writes the new archive under a temporary name in its folder and renames it over the old
// one, so a failure leaves the old archive whole. The folder must exist. Raises EInOutError naming the archive
// (and the entry) with libzip's reason.
void AdicionarAoZip(const std::string& Arquivo, const std::vector<TEntradaZip>& Entradas);

// The bytes of the archive's first entry, the archive given as bytes. Output beyond LimiteBytes raises
// ELimiteDescompactacao (platform/rtl/Compactacao.h) with no more than the limit inflated; data that is no
// archive, an empty archive or a damaged entry raise EROZuException with libzip's reason.
std::string LerPrimeiraEntradaZip(const std::string& Dados, size_t LimiteBytes);
