#include "platform/certstore/PastaCertificados.h"

#include <algorithm>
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

std::string NormalizarSerie(std::string_view Serie) {
    std::string saida;
    for (char c : Serie)
        if (static_cast<unsigned char>(c) > ' ') saida += c;
    return UpperCase(saida);
}

bool EhPFX(const fs::path& Arquivo) { return SameText(Arquivo.extension().string(), ".pfx"); }

}  // namespace

std::string PastaCertificadosPadrao() { return PastaInstalacao() + "/certificados"; }

std::string LerArquivoBinario(const std::string& Arquivo) {
    std::ifstream entrada(Arquivo, std::ios::binary);
    if (!entrada) throw EROZuException("Não foi possível ler o arquivo " + Arquivo);
    std::string dados((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    if (entrada.bad()) throw EROZuException("Não foi possível ler o arquivo " + Arquivo);
    return dados;
}

TPastaCertificados::TPastaCertificados(std::string Pasta, TROZuSegredo Segredo)
    : pasta_(Pasta.empty() ? PastaCertificadosPadrao() : std::move(Pasta)), segredo_(std::move(Segredo)) {}

std::vector<std::string> TPastaCertificados::ArquivosPFX() const {
    std::vector<std::string> arquivos;
    std::error_code ec;
    if (!fs::is_directory(pasta_, ec)) return arquivos;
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
    return segredo_.Decifrar(Trim(LerArquivoBinario(ArquivoPFX + ExtensaoSenha)));
}

std::string TPastaCertificados::Adicionar(std::string_view DadosPFX, std::string_view Senha) {
    TPFX pfx;
    if (!LerPFX(DadosPFX, Senha, pfx))
        throw EROZuException(EhPKCS12(DadosPFX) ? MensagemSenhaPFXErrada : MensagemNaoEhPFX);
    const std::string serie = NumeroSerieX509(*pfx.Certificado);
    std::error_code ec;
    fs::create_directories(pasta_, ec);
    if (ec) throw EROZuException("Não foi possível criar a pasta de certificados " + pasta_);
    // The serial is hexadecimal digits only, so the name stays inside the folder.
    const std::string arquivo = pasta_ + "/" + serie + ".pfx";
    GravarArquivoAtomico(arquivo + ExtensaoSenha, segredo_.Cifrar(Senha) + "\n", true, TAcessoArquivo::SomenteDono);
    GravarArquivoAtomico(arquivo, std::string(DadosPFX), true, TAcessoArquivo::SomenteDono);
    return serie;
}

std::string TPastaCertificados::LocalizarPorNumeroSerie(std::string_view NumeroSerie) const {
    const std::string procurada = NormalizarSerie(NumeroSerie);
    if (procurada.empty()) return "";
    for (const std::string& arquivo : ArquivosPFX()) {
        TPFX pfx;
        try {
            if (!LerPFX(LerArquivoBinario(arquivo), Senha(arquivo), pfx)) continue;
        } catch (const EROZuException&) {
            continue;  // a password that no longer decrypts leaves that file out, not the whole store
        }
        if (NumeroSerieX509(*pfx.Certificado) == procurada) return arquivo;
    }
    return "";
}

bool TPastaCertificados::Remover(std::string_view NumeroSerie) {
    const std::string arquivo = LocalizarPorNumeroSerie(NumeroSerie);
    if (arquivo.empty()) return false;
    std::error_code ec;
    fs::remove(arquivo, ec);
    if (ec) throw EROZuException("Não foi possível apagar " + arquivo);
    fs::remove(arquivo + ExtensaoSenha, ec);
    return true;
}
