/*
 * Copies a company's XML tree to a drive folder, then dumps two databases and puts each dump into
 * a zip there. ExecutarCopiaSeguranca drives the steps and passes one TResumoCopia through the
 * helpers, which add their counts and archive paths to it; TextoResumoCopia turns it into the
 * report text. The dumps go one after the other through the same temporary folder, which is
 * removed when the function is left.
 */
#include "app/manutencao/CopiaSeguranca.h"

#include <algorithm>
#include <filesystem>

#include <QDir>
#include <QTemporaryDir>

#include "app/base/PastasEmpresa.h"
#include "app/manutencao/FerramentasMariaDB.h"
#include "platform/rtl/ArquivoZip.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void FalharArquivo(const std::string& Acao, const fs::path& Caminho, const std::error_code& Erro) {
    throw EInOutError("Não foi possível " + Acao + " \"" + Caminho.string() + "\": " + Erro.message());
}

void CriarPasta(const fs::path& Pasta) {
    std::error_code erro;
    // A folder that already exists is no error here, so a repeated backup passes.
    fs::create_directories(Pasta, erro);
    if (erro) FalharArquivo("criar a pasta", Pasta, erro);
}

// Absolute, without "." or ".." and without a closing delimiter.
fs::path Normalizado(const fs::path& Caminho) {
    fs::path p = fs::absolute(Caminho).lexically_normal();
    // A closing delimiter leaves an empty last component: "/a/b/" becomes "/a/b", while the root
    // "/" has no relative path and stays. With the empty component, Dentro would not recognise
    // "/a/b/c" as lying below "/a/b/".
    return p.has_relative_path() && p.filename().empty() ? p.parent_path() : p;
}

bool EhXml(const fs::path& Arquivo) { return SameText(Arquivo.extension().string(), ".xml"); }

bool Dentro(const fs::path& Caminho, const fs::path& Pasta) {
    // Compares whole components, so "/a/bc" does not lie in "/a/b", while "/a/b" itself does.
    auto [fimPasta, _] = std::mismatch(Pasta.begin(), Pasta.end(), Caminho.begin(), Caminho.end());
    return fimPasta == Pasta.end();
}

// Every "*.xml" below Origem (the case of the extension does not matter) whose copy below Destino is missing or
// older; links are not followed, and a Destino inside Origem is not copied into itself.
void CopiarXml(const fs::path& Origem, const fs::path& Destino, TResumoCopia& Resumo) {
    std::error_code erro;
    if (!fs::is_directory(Origem, erro)) return;
    fs::recursive_directory_iterator item(Origem, fs::directory_options::skip_permission_denied, erro), fim;
    // A failed step sets erro, which ends the loop and is raised after it.
    for (; !erro && item != fim; item.increment(erro)) {
        if (Dentro(item->path(), Destino)) {
            item.disable_recursion_pending();
            continue;
        }
        // is_regular_file follows links, so they need the separate is_symlink test.
        if (item->is_symlink() || !item->is_regular_file() || !EhXml(item->path())) continue;
        const fs::path alvo = Destino / fs::relative(item->path(), Origem);
        const fs::file_time_type hora = item->last_write_time();
        std::error_code semAlvo;
        // Equal times count as current: a file of 10:00 with a copy of 10:00 is skipped, one of
        // 10:01 is copied. A copy whose time cannot be read is written again.
        if (fs::exists(alvo, semAlvo) && fs::last_write_time(alvo, semAlvo) >= hora && !semAlvo) {
            ++Resumo.XmlAtualizados;
            continue;
        }
        CopiarArquivo(item->path().string(), alvo.string());
        ++Resumo.XmlCopiados;
    }
    if (erro) FalharArquivo("ler a pasta", Origem, erro);
}

// Dumps Banco into the private folder and adds the dump to the archive as "<database>.sql".
void ArquivarBanco(const TPedidoCopia& P, const std::string& Banco, const QTemporaryDir& Pasta, const fs::path& Arquivo,
                   TResumoCopia& Resumo) {
    const std::string entrada = NomeArquivoSeguro(Banco) + ".sql";
    const std::string dump = Pasta.filePath(QString::fromStdString(entrada)).toStdString();
    ExportarBanco(P.Conexao, Banco, dump);
    AdicionarAoZip(Arquivo.string(), {{entrada, dump}});
    // Removed once archived, so that the first database's dump is gone before the second is made.
    fs::remove(dump);
    Resumo.Arquivos.push_back(Arquivo.string());
}

}  // namespace

std::string NomeArquivoCopiaEmpresa(const std::string& Empresa, TDateTime Data) {
    // "LOJA UM" on day 7 of month 3 gives "LOJA_UM0703", then the four digits of the year and
    // ".zip".
    return StringReplace(Empresa, " ", "_") + FormatDateTime("ddmmyyyy", Data) + ".zip";
}

std::string TextoResumoCopia(const TResumoCopia& Resumo) {
    std::string texto =
        "Copia de Seguranca realizada com sucesso.\nArquivos xml copiados: " + std::to_string(Resumo.XmlCopiados) +
        " (" + std::to_string(Resumo.XmlAtualizados) + " já estavam atualizados)";
    for (const std::string& a : Resumo.Arquivos) texto += "\n" + a;
    return texto;
}

TResumoCopia ExecutarCopiaSeguranca(const TPedidoCopia& P, const std::function<void(const std::string&)>& Progresso) {
    // Checked first because Empresa becomes a folder below XMLS and part of an archive's name.
    ValidarNomeEmpresa(P.Empresa);
    std::error_code erro;
    if (P.Unidade.empty() || !fs::is_directory(P.Unidade, erro))
        throw EInOutError("A unidade \"" + P.Unidade + "\" não está disponível");
    const fs::path copia = fs::path(P.Unidade) / "TALVIBACKUP";
    const fs::path xmls = copia / "XMLS" / P.Empresa;
    // xmls lies below copia, so this also makes TALVIBACKUP, where the archives go.
    CriarPasta(xmls);

    TResumoCopia resumo;
    Progresso("Copiando arquivos xml de " + P.PastaEmpresa);
    CopiarXml(Normalizado(P.PastaEmpresa), Normalizado(xmls), resumo);

    // The dumps hold every row: they stay in a folder only the user may enter until they are archived.
    QTemporaryDir pasta(QDir::tempPath() + "/talvi-copia-XXXXXX");
    if (!pasta.isValid())
        throw EInOutError("Não foi possível criar a pasta temporária: " + pasta.errorString().toStdString());
    Progresso("Fazendo backup das empresas (" + P.BancoEmpresas + ")");
    ArquivarBanco(P, P.BancoEmpresas, pasta, copia / "Empresas.zip", resumo);
    Progresso("Fazendo backup da empresa " + P.Empresa + " (" + P.BancoEmpresa + ")");
    ArquivarBanco(P, P.BancoEmpresa, pasta, copia / NomeArquivoCopiaEmpresa(P.Empresa, P.Data), resumo);
    return resumo;
}
