/*
 * Stores certificates as PFX files in one folder, each beside a file with its encrypted password,
 * and finds them again by serial number. Adding opens the PFX first, takes the serial from its
 * certificate, checks that serial against what the folder holds and only then writes both files.
 * Looking up goes the other way, from serial to file name to opened certificate, and removal
 * relies on that same lookup. No list is kept in memory: calls go by what is on disk at that
 * moment, and the object holds only the folder and the TROZuSegredo that encrypts and decrypts the
 * passwords.
 */
#include "platform/certstore/PastaCertificados.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/certstore/PFX.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

namespace fs = std::filesystem;

namespace {

// Brings a typed serial to the form NumeroSerieX509 gives, so "0a 1f" becomes "0A1F". The unsigned
// cast matters where char is signed: bytes above 0x7F would otherwise count as negative and be
// dropped as blanks, instead of staying for Hexadecimal to refuse.
std::string NormalizarSerie(std::string_view Serie) {
    std::string saida;
    for (char c : Serie)
        if (static_cast<unsigned char>(c) > ' ') saida += c;
    return UpperCase(saida);
}

bool EhPFX(const fs::path& Arquivo) { return SameText(Arquivo.extension().string(), ".pfx"); }

// Must hold before text from a caller becomes a file name: with digits only, no "/" or ".." can
// reach ArquivoDaSerie.
bool Hexadecimal(const std::string& Texto) {
    return !Texto.empty() &&
           std::all_of(Texto.begin(), Texto.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// A whole small file (a password file).
std::string LerArquivoBinario(const std::string& Arquivo) {
    std::ifstream entrada(Arquivo, std::ios::binary);
    if (!entrada) throw EROZuException("Não foi possível ler o arquivo " + Arquivo);
    std::string dados((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    if (entrada.bad()) throw EROZuException("Não foi possível ler o arquivo " + Arquivo);
    return dados;
}

}  // namespace

std::string PastaCertificadosPadrao() { return PastaInstalacao() + "/certificados"; }

TPastaCertificados::TPastaCertificados(std::string Pasta, TROZuSegredo Segredo)
    : pasta_(Pasta.empty() ? PastaCertificadosPadrao() : std::move(Pasta)), segredo_(std::move(Segredo)) {}

std::vector<std::string> TPastaCertificados::ArquivosPFX() const {
    std::vector<std::string> arquivos;
    std::error_code ec;
    if (!fs::is_directory(pasta_, ec)) return arquivos;
    // The checks in the loop body may leave an error in ec, for instance for a missing password
    // file. increment sets ec anew before the condition tests it, so only a failure to walk the
    // folder ends the loop early and raises below.
    for (fs::directory_iterator it(pasta_, ec), fim; !ec && it != fim; it.increment(ec)) {
        const fs::path& caminho = it->path();
        if (!EhPFX(caminho) || !it->is_regular_file(ec)) continue;
        if (fs::is_regular_file(caminho.string() + ExtensaoSenha, ec)) arquivos.push_back(caminho.string());
    }
    if (ec) throw EROZuException("Não foi possível ler a pasta de certificados " + pasta_);
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

std::string TPastaCertificados::Senha(const std::string& ArquivoPFX) const {
    // Trim takes off the newline that Adicionar writes after the encrypted value.
    return segredo_.Decifrar(Trim(LerArquivoBinario(ArquivoPFX + ExtensaoSenha)));
}

std::string TPastaCertificados::ArquivoDaSerie(const std::string& Serie) const { return pasta_ + "/" + Serie + ".pfx"; }

// Failure comes in two ways, and callers handle both: an exception when a file cannot be read or
// the password decrypted, a result other than Aberto when the PFX does not open.
TAberturaPFX TPastaCertificados::Abrir(const std::string& ArquivoPFX, TPFX& PFX) const {
    return AbrirPFX(LerArquivoPFX(ArquivoPFX), Senha(ArquivoPFX), PFX);
}

std::string TPastaCertificados::Adicionar(std::string_view DadosPFX, std::string_view Senha) {
    TPFX pfx;
    const TAberturaPFX abertura = AbrirPFX(DadosPFX, Senha, pfx);
    if (abertura != TAberturaPFX::Aberto) throw EROZuException(MensagemPFX(abertura));
    const std::string serie = NumeroSerieX509(*pfx.Certificado);
    // The serial is hexadecimal digits only, so the name stays inside the folder.
    const std::string arquivo = ArquivoDaSerie(serie);
    // Has to come before the writes below, which replace whatever stands under these names.
    RecusarOutroDaSerie(arquivo, DadosPFX, *pfx.Certificado);
    std::error_code ec;
    fs::create_directories(pasta_, ec);
    if (ec) throw EROZuException("Não foi possível criar a pasta de certificados " + pasta_);
    // The password goes first: until the PFX follows, a new entry is not listed by ArquivosPFX,
    // which looks for the .pfx file and then for its password.
    GravarArquivoAtomico(arquivo + ExtensaoSenha, segredo_.Cifrar(Senha) + "\n", true, TAcessoArquivo::SomenteDono);
    GravarArquivoAtomico(arquivo, std::string(DadosPFX), true, TAcessoArquivo::SomenteDono);
    return serie;
}

void TPastaCertificados::RecusarOutroDaSerie(const std::string& ArquivoPFX, std::string_view Dados,
                                             const X509& Novo) const {
    std::error_code ec;
    if (!fs::exists(ArquivoPFX, ec) && !fs::exists(ArquivoPFX + ExtensaoSenha, ec)) return;
    TPFX guardado;
    try {
        // The same certificate, or the same bytes (under a password that no longer decrypts): its entry is replaced.
        if (LerArquivoPFX(ArquivoPFX) == Dados) return;
        // Serial numbers can repeat between issuers, so the whole certificates are compared;
        // X509_cmp gives 0 for equal ones.
        if (Abrir(ArquivoPFX, guardado) == TAberturaPFX::Aberto && X509_cmp(guardado.Certificado.get(), &Novo) == 0)
            return;
    } catch (const EROZuException&) {
        guardado = TPFX{};  // named below by its file
    }
    const std::string serie = NumeroSerieX509(Novo);
    // guardado is empty after an exception and also after any result but Aberto; the message can
    // then name only the file, not a holder.
    const std::string guardadoPor = guardado.Certificado
                                        ? "o certificado de " + TitularX509(*guardado.Certificado)
                                        : "o arquivo " + ArquivoPFX + ", que não abre com a senha guardada";
    throw EROZuException("O número de série " + serie + " já está na pasta de certificados com " + guardadoPor +
                         ". O certificado escolhido, de " + TitularX509(Novo) +
                         ", tem o mesmo número de série e não foi importado: o guardado continua em uso.");
}

std::string TPastaCertificados::LocalizarPorNumeroSerie(std::string_view NumeroSerie) const {
    const std::string procurada = NormalizarSerie(NumeroSerie);
    if (!Hexadecimal(procurada)) return "";
    const std::string arquivo = ArquivoDaSerie(procurada);
    std::error_code ec;
    if (!fs::is_regular_file(arquivo + ExtensaoSenha, ec)) return "";
    TPFX pfx;
    try {
        if (Abrir(arquivo, pfx) != TAberturaPFX::Aberto) return "";
    } catch (const EROZuException&) {
        return "";  // a password that no longer decrypts leaves that file out, not the whole store
    }
    // The file name alone proves nothing, since a file can be renamed or copied by hand; the
    // serial inside the certificate decides.
    return NumeroSerieX509(*pfx.Certificado) == procurada ? arquivo : "";
}

bool TPastaCertificados::Remover(std::string_view NumeroSerie) {
    // The lookup opens the PFX, so an entry that does not open with its stored password is
    // reported as not found and stays on disk.
    const std::string arquivo = LocalizarPorNumeroSerie(NumeroSerie);
    if (arquivo.empty()) return false;
    std::error_code ec;
    // The PFX goes before its password: if this removal fails, the exception leaves the entry
    // whole and still usable.
    fs::remove(arquivo, ec);
    if (ec) throw EROZuException("Não foi possível apagar " + arquivo);
    fs::remove(arquivo + ExtensaoSenha, ec);
    return true;
}
