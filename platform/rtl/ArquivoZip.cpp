/*
 * Adds files to a zip on disk and extracts the first entry of a zip held in memory, both through
 * libzip. Handles sit in owning pointers, so an exception at any step frees whatever is still
 * held; release() marks the points where libzip has taken the object over. Writing is deferred:
 * Adicionar only registers sources, and zip_close does the work. Reading goes in blocks, with the
 * limit checked after each one.
 */
#include "platform/rtl/ArquivoZip.h"

#include <zip.h>

#include <algorithm>

#include "platform/rtl/Compactacao.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/PonteiroC.h"

namespace {

// An archive not closed successfully is dropped with its pending changes; the file on disk stays as it was.
using ZipPtr = TPonteiroC<zip_t, zip_discard>;
using FonteZipPtr = TPonteiroC<zip_source_t, zip_source_free>;
using EntradaZipPtr = TPonteiroC<zip_file_t, zip_fclose>;

[[noreturn]] void Falhar(const std::string& Arquivo, const std::string& Motivo) {
    throw EInOutError("Não foi possível gravar o arquivo compactado \"" + Arquivo + "\": " + Motivo);
}

ZipPtr Abrir(const std::string& Arquivo) {
    int codigo = 0;
    ZipPtr zip(zip_open(Arquivo.c_str(), ZIP_CREATE, &codigo));
    if (!zip) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        // The text belongs to the error object, so it is copied before zip_error_fini frees it.
        const std::string motivo = zip_error_strerror(&erro);
        zip_error_fini(&erro);
        Falhar(Arquivo, motivo);
    }
    return zip;
}

void Adicionar(zip_t* Zip, const std::string& Arquivo, const TEntradaZip& Entrada) {
    FonteZipPtr fonte(zip_source_file(Zip, Entrada.ArquivoOrigem.c_str(), 0, 0));
    if (!fonte) Falhar(Arquivo, Entrada.ArquivoOrigem + ": " + zip_strerror(Zip));
    const zip_int64_t indice =
        zip_file_add(Zip, Entrada.Nome.c_str(), fonte.get(), ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // A source that was not accepted still belongs to this function, so FonteZipPtr frees it on
    // the throw.
    if (indice < 0) Falhar(Arquivo, Entrada.Nome + ": " + zip_strerror(Zip));
    fonte.release();  // the archive owns the source once it is added
}

[[noreturn]] void FalharLeitura(const std::string& Motivo) {
    throw EROZuException("Não foi possível ler o arquivo compactado: " + Motivo);
}

std::string MotivoLibzip(zip_error_t* Erro) {
    const std::string motivo = zip_error_strerror(Erro);
    zip_error_fini(Erro);
    return motivo;
}

}  // namespace

void AdicionarAoZip(const std::string& Arquivo, const std::vector<TEntradaZip>& Entradas) {
    ZipPtr zip = Abrir(Arquivo);
    for (const TEntradaZip& e : Entradas) Adicionar(zip.get(), Arquivo, e);
    // zip_close reads the sources and writes the archive; on failure the handle stays open for zip_discard.
    if (zip_close(zip.get()) != 0) Falhar(Arquivo, zip_strerror(zip.get()));
    // A successful zip_close has already freed the handle; zip_discard would free it a second
    // time.
    zip.release();
}

std::string LerPrimeiraEntradaZip(const std::string& Dados, size_t LimiteBytes) {
    zip_error_t erro;
    zip_error_init(&erro);
    // libzip reads straight from Dados without copying it, and the 0 leaves its ownership with the
    // caller, so Dados must outlive the archive.
    FonteZipPtr fonte(zip_source_buffer_create(Dados.data(), Dados.size(), 0, &erro));
    if (!fonte) FalharLeitura(MotivoLibzip(&erro));
    ZipPtr zip(zip_open_from_source(fonte.get(), ZIP_RDONLY, &erro));
    if (!zip) FalharLeitura(MotivoLibzip(&erro));
    zip_error_fini(&erro);
    fonte.release();  // the archive owns its source once opened
    if (zip_get_num_entries(zip.get(), 0) < 1) FalharLeitura("o arquivo não tem entradas");
    // Declared after zip, so it is closed before the archive is discarded.
    EntradaZipPtr entrada(zip_fopen_index(zip.get(), 0, 0));
    if (!entrada) FalharLeitura(zip_strerror(zip.get()));

    std::string saida;
    char bloco[64 * 1024];
    for (;;) {
        // One byte past the limit is enough to know it is passed.
        const size_t falta = LimiteBytes - saida.size() + 1;
        // With a limit of 100 and 60 bytes held, at most 41 are asked for: reaching 101 proves the
        // excess, while exactly 100 followed by a read of 0 is accepted.
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco, std::min(sizeof bloco, falta));
        if (lidos < 0) FalharLeitura(zip_file_strerror(entrada.get()));
        if (lidos == 0) return saida;
        saida.append(bloco, static_cast<size_t>(lidos));
        if (saida.size() > LimiteBytes)
            throw ELimiteDescompactacao("Dados descompactados excedem o limite de " + std::to_string(LimiteBytes) +
                                        " bytes");
    }
}
