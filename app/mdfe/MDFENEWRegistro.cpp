#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>

#include "app/base/ArquivosEstacao.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/InstrucoesEsquema.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"
#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/ManifestoAutorizado.h"
#include "app/mdfe/ManifestoNoServidor.h"
#include "app/mdfe/MarcasCte.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

// The manifest's record work: creating, saving and deleting a manifest with its child rows and the CT-e marks,
// the route and document lines, and the creation of the tables.

namespace {

// The creation statements that "CRIAR TABELAS" runs, in order, with what it shows when one fails.
struct TCriacaoTabela {
    const char* Instrucao;
    const char* Falha;
};
constexpr TCriacaoTabela Criacoes[] = {
    {"queryencerrrados", "FALHA NA CRIACAO DA TABELA MDFE"}, {"QueryMDFE", "FALHA NA CRIACAO DA TABELA MDFE"},
    {"QUERYLOCAL", "FALHA NA CRIACAO DA TABELA LOCAL"},      {"QUERYUFS", "FALHA NA CRIACAO DA TABELA UFS"},
    {"QUERYVEI", "FALHA NA CRIACAO DA TABELA VEICULOS"},     {"QUERYDESCARGA", "FALHA NA CRIACAO DA TABELA DESCARGA"},
    {"QUERYCTES", "FALHA NA CRIACAO DA TABELA CTES"},        {"QUERYNFES", "FALHA NA CRIACAO DA TABELA NFES"},
    {"QUERYREBOQUE", "FALHA NA CRIACAO DA TABELA REBOQUE"},
};
// Run after them, each only where the tables differ: the columns and keys that the creation statements leave out. What
// had to be left (a table another station uses) is told.
constexpr const char* AjustesTabelas[] = {"ZQencerrados", "qalterareboque1", "qalterareboque2", "qalteramdfenfs"};

constexpr const char* SerieMdfe = "1";

// The vehicle's fields that "Gravar" wants filled, each with its message.
struct TCampoVeiculo {
    const char* Campo;
    const char* Falta;
};
constexpr TCampoVeiculo CamposVeiculo[] = {
    {"capacidadekg", "Campo Capacidade Kg esta em branco."},
    {"capacidadem3", "Campo Capacidade M3 esta em branco."},
    {"tara", "Campo Tara do veiculo em branco."},
};

// A step of a deletion: its failure carries the step's message before the error.
template <class F>
void Passo(const char* Falha, F&& Acao) {
    try {
        Acao();
    } catch (const std::exception& e) {
        throw EROZuException(std::string(Falha) + "\n" + e.what());
    }
}

// A started row that holds nothing but its key and its link to the manifest.
bool SomenteVinculo(TDataSet& DataSet, const char* Vinculo) {
    for (const TFieldDef& f : DataSet.FieldDefs()) {
        if (f.Nome == "id" || f.Nome == Vinculo) continue;
        if (!DataSet.FieldByName(f.Nome).AsString().empty()) return false;
    }
    return true;
}

std::vector<std::string> ChavesDasLinhas(TConexaoBanco& Conexao, const std::string& Numero) {
    std::vector<std::string> chaves;
    for (const auto& l : Conexao.Consultar("SELECT `chave` FROM `mdfe_nfs` WHERE `nummdfe` = ? ORDER BY `id`",
                                           {QString::fromStdString(Numero)}))
        chaves.push_back(l[0].toString().toStdString());
    return chaves;
}

void Definir(TDataSet& DataSet, const char* Campo, const std::string& Valor) {
    DataSet.FieldByName(Campo).SetAsString(Valor);
}

}  // namespace

std::string TFRMMDFENEW::NumeroAtual() const { return DS("tblmdfe").FieldByName("nummdfe").AsString(); }

std::vector<TDataSet*> TFRMMDFENEW::DataSetsManifesto() const {
    std::vector<TDataSet*> dataSets{&DS("tblmdfe")};
    for (const TTabelaFilha& f : FilhasManifesto) dataSets.push_back(&DS(f.DataSet));
    return dataSets;
}

void TFRMMDFENEW::RegistrarEdicoesMdfe() {
    RegistrarEdicoes(sessao_.Janela, windowTitle().toStdString(), DataSetsManifesto(), [sessao = sessao_] {
        TFRMMDFENEW mesa(sessao, nullptr);
        mesa.Gravar();
    });
}

void TFRMMDFENEW::DescartarIniciadas() {
    for (const TTabelaFilha& f : FilhasManifesto) {
        TDataSet& ds = DS(f.DataSet);
        if (ds.State() == TDataSetState::dsInsert && SomenteVinculo(ds, f.Vinculo)) ds.Cancel();
    }
}

// The main window's pending edit of a CT-e record or invoice line is stored first: the marks written here would
// otherwise be taken back by that edit's later post, and the window could not show them. The desk's own typed
// values are checked before anything is written, so that a refused one stays to be mended.
void TFRMMDFENEW::EmTransacaoMdfe(const std::function<void()>& Passos, bool NoManifestoAtual) {
    for (const char* nome : {"tblnota", "tblitensnota"}) {
        TDataSet& ds = DS(nome);
        if (ds.Active()) ds.CheckBrowseMode();
    }
    ConferirAlterados(DataSetsManifesto());
    try {
        EmTransacaoManifesto(sessao_.Modulo, DataSetsManifesto(), NoManifestoAtual, Passos);
    } catch (const std::exception&) {
        Tentar([&] { RelerCtes(); });
        throw;
    }
}

void TFRMMDFENEW::ExigirConteudoAlteravelAntes() {
    try {
        ExigirConteudoAlteravel(sessao_.Modulo, NumeroAtual(), sessao_.Ambiente());
    } catch (const EGravacaoRecusada&) {
        Reler();
        throw;
    }
}

// What was stored elsewhere, or by a failed save after all, is read again: the children first, then the manifests.
void TFRMMDFENEW::Reler() {
    for (auto f = std::rbegin(FilhasManifesto); f != std::rend(FilhasManifesto); ++f) {
        TDataSet& ds = DS(f->DataSet);
        if (ds.Editando()) ds.Cancel();
    }
    TDataSet& mdfe = DS("tblmdfe");
    if (mdfe.Editando()) mdfe.Cancel();
    if (mdfe.Active()) mdfe.Refresh();
    for (const TTabelaFilha& f : FilhasManifesto)
        if (DS(f.DataSet).Active()) DS(f.DataSet).Refresh();
}

// The CT-e records were changed on the server: the editor's record and its lines are read again, on the same
// record, unless the editor has a change pending there.
void TFRMMDFENEW::RelerCtes() {
    for (const char* nome : {"tblnota", "tblitensnota"}) {
        TDataSet& ds = DS(nome);
        if (ds.Active() && !ds.Editando()) ds.Refresh();
    }
}

void TFRMMDFENEW::NovoMdfe() {
    const std::string tipoEmissor = TIniEstacao(TArquivoEstacao::ConfigCte).Ler(chave::tipoemissor);
    TDataSet& mdfe = Aberto("tblmdfe");
    TDataSet& empresa = LerEmpresaConectada(sessao_.Modulo);
    const std::string cidade = empresa.FieldByName("Cidade").AsString();
    const std::string estado = empresa.FieldByName("Estado").AsString();
    const std::string codigoCidade = empresa.FieldByName("Codcidade").AsString();
    const TDateTime hoje = Date();
    DescartarIniciadas();
    LerDeNovoSeExcluido(DataSetsManifesto(), [&] { mdfe.Refresh(); });
    PrepararContadores(sessao_.Modulo.zconection_talvi);
    EmTransacaoMdfe([&] {
        // Never a number given before, even after a deletion, nor one another workstation takes meanwhile. Every
        // manifest in the table is the company's, so no number is ever passed over.
        const std::string numero = std::to_string(AlocarNumero(sessao_.Modulo.zconection_talvi, TDocumentoProprio::MDFe,
                                                               SerieMdfe, empresa.FieldByName("CNPJ").AsString())
                                                      .Numero);
        mdfe.Append();
        Definir(mdfe, "nummdfe", numero);
        mdfe.FieldByName("cod_carga").SetAsInteger(1);
        mdfe.FieldByName("datahoraemissao").SetAsDateTime(hoje);
        mdfe.FieldByName("dthoraviagem").SetAsDateTime(hoje);
        Definir(mdfe, "modelo", "58");
        Definir(mdfe, "serie", SerieMdfe);
        Definir(mdfe, "uf", estado);
        Definir(mdfe, "tipotransportador", "Nenhum");
        Definir(mdfe, "modalidade", "moRodoviario");
        Definir(mdfe, "formaemissao", "Normal");
        for (const char* flag : {"status", "enviado", "encerrado", "cancelado"}) mdfe.FieldByName(flag).SetAsInteger(0);
        Definir(mdfe, "localcarga", cidade);
        Definir(mdfe, "ufcarga", estado);
        Definir(mdfe, "tipoemitente", tipoEmissor == "CTE" ? "Transportadora" : "TranspCargaPropria");
        mdfe.Post();
        TDataSet& local = Aberto("tblmdfe_localcarga");
        local.Append();
        Definir(local, "municipio", cidade);
        Definir(local, "uf", estado);
        Definir(local, "CODMUN", codigoCidade);
        local.Post();
    });
    for (const TTabelaFilha& f : FilhasManifesto) Aberto(f.DataSet);
    TDataSet& reboque = DS("TBLMDFE_REBOQUE");
    reboque.First();
    EditarOuIniciar(reboque);
}

void TFRMMDFENEW::Gravar() {
    TDataSet& mdfe = Aberto("tblmdfe");
    if (mdfe.IsEmpty()) return;
    for (const TTabelaFilha& f : FilhasManifesto) Aberto(f.DataSet);
    const std::string numero = NumeroAtual();
    const QVariant id = mdfe.FieldByName("id").Value();
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    try {
        EmTransacaoMdfe(
            [&] {
                ExigirConteudoAlteravel(sessao_.Modulo, numero, sessao_.Ambiente());
                for (const TTabelaFilha& f : FilhasManifesto) {
                    TDataSet& ds = DS(f.DataSet);
                    if (ds.State() == TDataSetState::dsInsert && SomenteVinculo(ds, f.Vinculo))
                        ds.Cancel();
                    else if (ds.Editando())
                        ds.Post();
                }
                if (mdfe.Editando()) mdfe.Post();
                // The totals of the lines the server holds under the lock, whatever this desk shows of them; a weight
                // that is no number stops the save before any mark or total.
                const TCargaGuardada carga = CargaGuardada(conexao, numero);
                for (const std::string& chave : carga.Chaves) MarcarCte(conexao, chave, numero, TAcaoMarca::Gravar);
                GravarTotaisCarga(conexao, id, carga);
            },
            true);
    } catch (const EPesoDaLinha& e) {
        Prompter().Mensagem(std::string(e.what()) + " Corrija-o: nada foi gravado.");
        return;
    }
    // What the server holds now: the totals, and lines or a vehicle another workstation stored.
    Reler();
    RelerCtes();
    // The vehicle and the trailer are typed in: a manifest without them has a row started for the user.
    for (const char* nome : {"tblmdfe_veiculo", "TBLMDFE_REBOQUE"}) {
        TDataSet& ds = Aberto(nome);
        if (ds.IsEmpty()) ds.Append();
    }
    ConferirGravacao();
}

// The checks after the data is stored: the first that fails shows its message.
bool TFRMMDFENEW::ConferirGravacao() {
    if (DS("tblmdfe").FieldByName("ufcarga").AsString().empty()) {
        Prompter().Mensagem("Escolha o local de Carregamento.");
        edtufcarga->setFocus();
        return false;
    }
    TDataSet& veiculo = Aberto("tblmdfe_veiculo");
    for (const TCampoVeiculo& c : CamposVeiculo)
        if (veiculo.IsEmpty() || veiculo.FieldByName(c.Campo).AsString().empty()) {
            Prompter().Mensagem(c.Falta);
            return false;
        }
    if (edtcodmundescarga->text().isEmpty() || edtmundescarga->text().isEmpty()) {
        Prompter().Mensagem("Escolha a cidade p/ Descarga.");
        return false;
    }
    return true;
}

// The manifest shown, found by its key on the server before anything else: gone (perhaps by a delete whose outcome
// was not known), the desk says so and shows the server's rows. The transaction locks it again (TravarManifesto)
// and reads under that lock whether it was sent, whatever the desk showed.
void TFRMMDFENEW::ExcluirMdfe() {
    TDataSet& mdfe = Aberto("tblmdfe");
    if (mdfe.IsEmpty()) return;
    const std::string numero = NumeroAtual();
    const QVariant id = mdfe.FieldByName("id").Value();
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    const QVariant n = QString::fromStdString(numero);
    const bool naoRelido = mdfe.NaoRelido();
    if (conexao.Consultar("SELECT 1 FROM `mdfe` WHERE `id` = ? AND `nummdfe` = ?", {id, n}).empty()) {
        Reler();
        throw ERegistroExcluido(TextoRegistroExcluido({"O MDF-E " + numero}, naoRelido));
    }
    try {
        EmTransacaoMdfe(
            [&] {
                if (const auto guardado = TravarSituacaoManifesto(conexao, numero)) {
                    if (guardado->Enviado)
                        throw EExclusaoRecusada("MDFE " + numero + " JA FOI ENVIADO E NAO PODE SER EXCLUIDO.");
                    if (const auto autorizacao = AutorizacaoGuardada(sessao_.Modulo, *guardado, sessao_.Ambiente()))
                        throw EExclusaoRecusada(TextoAutorizacaoGuardada(numero, *autorizacao));
                }
                for (const TTabelaFilha& f : FilhasManifesto)
                    Passo(f.Falha, [&] {
                        if (std::string(f.Tabela) == "mdfe_nfs")
                            for (const std::string& chave : ChavesDasLinhas(conexao, numero))
                                MarcarCte(conexao, chave, numero, TAcaoMarca::ExcluirMdfe);
                        conexao.Executar(
                            "DELETE FROM " + Identificador(f.Tabela) + " WHERE " + Identificador(f.Vinculo) + " = ?",
                            {n});
                    });
                Passo("PROBLEMAS EXCLUINDO MDFE", [&] { conexao.Executar("DELETE FROM `mdfe` WHERE `id` = ?", {id}); });
            },
            true);
    } catch (const EExclusaoRecusada& Recusa) {
        Reler();
        Prompter().Mensagem(Recusa.what());
        return;
    }
    Reler();
    RelerCtes();
}

// The line deleted is the one shown, found by its key under the manifest's lock, and the CT-e marked free is that
// line's: gone, nothing is written, and the desk says so and shows the server's lines.
void TFRMMDFENEW::ExcluirDocumento() {
    Aberto("tblnota");
    TDataSet& nfs = Aberto("tblmdfe_nfs");
    if (nfs.IsEmpty()) return;
    const TRegistroMostrado linha{"O CTE " + nfs.FieldByName("nf").AsString() + " DO MDF-E " + NumeroAtual()};
    ExigirConteudoAlteravelAntes();
    if (!Prompter().Confirmar("Tem Certeza Que Deseja Excluir o CTE " + nfs.FieldByName("nf").AsString() +
                              " do MDF-e " + NumeroAtual() + "?"))
        return;
    const QVariant id = nfs.FieldByName("id").Value();
    const std::string chave = nfs.FieldByName("chave").AsString();
    const bool naoRelido = nfs.NaoRelido();
    try {
        EmTransacaoMdfe(
            [&] {
                ExigirConteudoAlteravel(sessao_.Modulo, NumeroAtual(), sessao_.Ambiente());
                if (nfs.IsEmpty() || nfs.FieldByName("id").AsInteger() != id.toLongLong() || !nfs.TravarAtual())
                    throw ERegistroExcluido(TextoRegistroExcluido(linha, naoRelido));
                MarcarCte(sessao_.Modulo.zconection_talvi, chave, NumeroAtual(), TAcaoMarca::ExcluirDocumento);
                nfs.Delete();
            },
            true);
    } catch (const ERegistroExcluido&) {
        Tentar([&] { Reler(); });
        throw;
    }
    RelerCtes();
}

void TFRMMDFENEW::VoltarNfs() {
    TDataSet& mdfe = Aberto("tblmdfe");
    if (mdfe.IsEmpty()) return;
    const std::string numero = NumeroAtual();
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    EmTransacaoMdfe(
        [&] {
            ExigirConteudoAlteravel(sessao_.Modulo, numero, sessao_.Ambiente());
            for (const std::string& chave : ChavesDasLinhas(conexao, numero))
                MarcarCte(conexao, chave, numero, TAcaoMarca::VoltarNfs);
            if (mdfe.Editando()) mdfe.Post();
        },
        true);
    RelerCtes();
}

void TFRMMDFENEW::AdicionarUf() {
    TDataSet& percurso = DS("tblmdfe_uf_percurso");
    try {
        if (!percurso.Active()) percurso.Open();
        percurso.Append();
        Definir(percurso, "uf", cbUF->currentText().toStdString());
        percurso.Post();
        percurso.Refresh();
        percurso.First();
    } catch (const EGravacaoRecusada&) {
        DescartarELerDeNovo({&percurso});
        throw;
    } catch (const std::exception&) {
        if (percurso.Editando()) percurso.Cancel();
        Prompter().Mensagem("PROBLEMAS NO MDFE_UF_PERCURSO");
    }
}

void TFRMMDFENEW::ExcluirUf() {
    TDataSet& percurso = Aberto("tblmdfe_uf_percurso");
    if (!percurso.IsEmpty()) percurso.Delete();
}

void TFRMMDFENEW::CriarTabelas() {
    for (auto f = std::rbegin(FilhasManifesto); f != std::rend(FilhasManifesto); ++f) DS(f->DataSet).Close();
    DS("tblmdfe").Close();
    for (const TCriacaoTabela& c : Criacoes)
        if (!sessao_.Modulo.ExecutarInstrucao(c.Instrucao)) Prompter().Mensagem(c.Falha);
    std::vector<std::string> nomes(std::begin(AjustesTabelas), std::end(AjustesTabelas));
    for (const std::string& chave : InstrucoesChavesMdfe()) nomes.push_back(chave);
    for (const std::string& nome : nomes)
        if (const std::optional<std::string> aviso = sessao_.Modulo.AjustarInstrucao(nome)) Prompter().Mensagem(*aviso);
    Aberto("tblmdfe");
    for (const TTabelaFilha& f : FilhasManifesto) Aberto(f.DataSet);
}
