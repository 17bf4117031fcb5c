/*
 * Makes what a new company needs on the server and on disk, and guards the saving of company rows.
 * A database name is checked, then looked up on the server, and a name already in use returns
 * before the step that can drop a database. The data folder and the row saving are independent of
 * that path; the saving turns a row held by another station into a message for the user.
 */
#include "app/registries/EMPRESAS_banco.h"

#include <filesystem>

#include "app/base/CodigoSequencial.h"
#include "app/base/PastasEmpresa.h"
#include "app/dados/BancosDoPrograma.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/RotinaCriarBanco.h"
#include "app/dados/TabelasIniciais.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Arquivos.h"

namespace fs = std::filesystem;

namespace {

// Turns both refusals, the company-name rule and the server's rule, into ENomeBancoInvalido, so a
// caller has one type to catch.
void ValidarNomeBanco(const std::string& Nome) {
    try {
        ValidarNomeEmpresa(Nome);
    } catch (const ENomeEmpresaInvalido& e) {
        throw ENomeBancoInvalido(e.what());
    }
    if (const std::string recusa = MensagemNomeBancoRecusado(Nome); !recusa.empty()) throw ENomeBancoInvalido(recusa);
}

bool BancoExiste(TConexaoBanco& Conexao, const std::string& Nome) {
    return !Conexao
                .Consultar("SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?",
                           {QString::fromStdString(Nome)})
                .empty();
}

}  // namespace

TCriacaoBanco CriarBancoEmpresa(TConexaoBanco& Conexao, const std::string& Nome, const std::string& Controle) {
    ValidarNomeBanco(Nome);
    // Has to stand before the try: the handler below drops the database by name, so a name found
    // here must not reach it.
    if (BancoExiste(Conexao, Nome)) return TCriacaoBanco::Existente;
    // The program's account makes no database itself: the administrator's routine makes it, empty, and grants it.
    if (RotinaCriarBancoDisponivel(Conexao, Controle) && !CriarBancoPelaRotina(Conexao, Controle, Nome))
        return TCriacaoBanco::Existente;
    try {
        CriarBancoDoEsquema(Conexao, TBancoEsquema::Empresa, Nome);
        // Failures to fill come back as a list; throwing the first sends them through the same
        // drop as a failed creation.
        if (const auto falhas = PreencherTabelasIniciais(Conexao, Nome); !falhas.empty())
            throw EBancoDados(falhas.front());
    } catch (...) {
        Conexao.ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(Nome));
        throw;
    }
    return TCriacaoBanco::Criado;
}

std::string CriarPastaDados(const std::string& Instalacao) {
    const fs::path base(Instalacao);
    const fs::path modelo = base / "dados0";
    fs::path destino;
    // Each test also sets destino: with dados1 and dados2 present the loop stops at n = 3, holding
    // dados3. Starting at 1 keeps the template dados0 out.
    for (int n = 1; fs::exists(destino = base / ("dados" + std::to_string(n))); ++n) {
    }
    // False means the folder appeared after the loop tested it; stopping here keeps two companies
    // out of one folder.
    if (!fs::create_directory(destino))
        throw EInOutError("A pasta \"" + destino.string() + "\" já existe; nada foi copiado.");
    if (!fs::is_directory(modelo)) return destino.string();  // a fresh installation has no template
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(modelo)) {
        if (item.is_symlink() || !item.is_regular_file()) continue;  // links are not followed
        CopiarArquivo(item.path().string(), (destino / fs::relative(item.path(), modelo)).string());
    }
    return destino.string();
}

void SemEsperarOutraEstacao(TConexaoBanco& Conexao, const std::string& Recusa, const std::function<void()>& Passos) {
    try {
        ComEsperaCurta(Conexao, EsperaEmpresaSegundos, Passos);
    } catch (const ELinhaPresa&) {
        throw EROZuException(
            Recusa + ": outra estação está gravando ou excluindo esta empresa agora, ou grava um " +
            "registro dela, e o servidor não a liberou em " + std::to_string(EsperaEmpresaSegundos) +
            " segundos. O que estava na janela continua nela, como foi digitado: tente de novo em instantes.");
    }
}

void GravarCadastroEmpresa(TDataSet& Empresas) {
    SemEsperarOutraEstacao(Empresas.Conexao(),
                           "A empresa " + Empresas.FieldByName("Nome").AsString() + " não foi gravada",
                           [&] { GravarComCodigoNovo(Empresas, "CodEmp", {"Codigo1"}); });
}
