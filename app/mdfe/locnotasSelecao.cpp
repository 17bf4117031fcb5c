#include <cmath>
#include <exception>
#include <limits>
#include <set>

#include <QLineEdit>
#include <QProgressBar>

#include "app/base/ExclusaoRegistro.h"
#include "app/base/PlacaVeiculo.h"
#include "app/base/Prompter.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TextoQt.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/module.h"
#include "app/mdfe/ManifestoAutorizado.h"
#include "app/mdfe/ManifestoNoServidor.h"
#include "app/mdfe/MarcasCte.h"
#include "app/mdfe/PesoCarga.h"
#include "app/mdfe/locnotas.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

// The pick of an invoice line into the current manifest.

namespace {

constexpr const char* CepVazio = "99999999";
constexpr const char* FalhaLinha = "PROBLEMAS NO MDFE_NFS";

// The document line could not be written: the pick is undone and the step's message shown.
struct EFalhaLinha : EROZuException {
    EFalhaLinha() : EROZuException(FalhaLinha) {}
};

// A pick the CT-e or the manifest, as the server holds them under the pick's locks, refuses: nothing is written and
// the message shown.
struct EEscolhaRecusada : EROZuException {
    using EROZuException::EROZuException;
};

constexpr const char* NaoTransmitida = "Esta CTE não foi transmitida, ou esta sem a chave de acesso.";

// The invoice line's gross weight, as typed on the workstation, with the decimals the manifest declares ("0,47").
std::string PesoDaLinha(const std::string& Texto) {
    const double valor = TextoParaDecimalDef(Texto, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(valor)) throw EROZuException("'" + Texto + "' não é um peso válido");
    return TextoPeso(valor);
}

std::string Campo(TDataSet& DataSet, const char* Nome) { return DataSet.FieldByName(Nome).AsString(); }

}  // namespace

// What the pick takes of the CT-e record and of the picked line.
struct Tfrmlocnotas::TEscolha {
    QVariant IdMdfe;  // mdfe.id
    std::string NumMdfe;
    QVariant Indice;  // notassai.INDEX
    std::string NotaFiscal, Averbacao, Transportador, CnpjTransp, Rntrc, Placa, UfVeiculo;
    QVariant Item;  // itensnota.ITEM
    std::string NumeroNf, Cidade, Uf, Peso, CodigoCidade, Cep;
    QVariant Valor;
    std::string CepDescarga;  // the zip code of the editor's current invoice line
};

std::string Tfrmlocnotas::Recusa(const std::string& NotaFiscal, const std::string& Chave, const TSituacaoCTe& Cte) {
    if (Cte.Cancelada) return "O CT-e " + NotaFiscal + " foi cancelado na SEFAZ e não pode entrar em um MDF-e.";
    if (Cte.Denegada) return "O CT-e " + NotaFiscal + " teve o uso denegado pela SEFAZ e não pode entrar em um MDF-e.";
    if (!Cte.Enviada || Chave.empty()) return NaoTransmitida;
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    const QVariant numero = sessao_.Modulo.DataSet("tblmdfe").FieldByName("nummdfe").Value();
    const auto ha = [&](const char* Coluna, const std::string& Valor) {
        return !conexao
                    .Consultar(
                        "SELECT 1 FROM `mdfe_nfs` WHERE `nummdfe` = ? AND `" + std::string(Coluna) + "` = ? LIMIT 1",
                        {numero, Q(Valor)})
                    .empty();
    };
    if (ha("nf", NotaFiscal)) return "NF ja esta incluida no MDFE";
    if (ha("chave", Chave)) return "Chave da NFE " + NotaFiscal + " ja esta incluida no MDFE";
    TDataSet& nfs = sessao_.Modulo.DataSet("tblmdfe_nfs");
    if (nfs.Active() && !nfs.IsEmpty()) {
        const std::string destino = Campo(nfs, "UFDESCARGA");
        const std::string uf = Campo(sessao_.Modulo.DataSet("tblqitensnotassai"), "Modbc");
        if (!destino.empty() && destino != uf) return "ESTADO DE DESTINO DIFERENTE DOS OUTROS,CONFIRA A NFE";
    }
    return {};
}

void Tfrmlocnotas::Selecionar() {
    Tfrmmodule& m = sessao_.Modulo;
    TDataSet& lista = m.DataSet("tblqitensnotassai");
    if (!lista.Active() || lista.IsEmpty()) return;
    TDataSet& mdfe = m.DataSet("tblmdfe");
    if (!mdfe.Active() || mdfe.IsEmpty()) {
        Prompter().Mensagem("Crie ou escolha um MDFE antes de selecionar os CTE.");
        return;
    }
    edtChaveCte->clear();
    edtChaveNfe->clear();
    const std::string numNota = Campo(lista, "NumNota");
    Ctes("select * from NOTASSAI where NotaFiscal like ?", {Q(numNota)});
    Gauge1->setValue(1);
    TDataSet& nota = m.DataSet("tblnota");
    if (!nota.Active()) nota.Open();
    bool achou = nota.Locate("NotaFiscal", {Q(numNota)});
    if (!achou) {  // a record stored since the editor read its list
        nota.CheckBrowseMode();
        nota.Refresh();
        achou = nota.Locate("NotaFiscal", {Q(numNota)});
    }
    if (!achou) {
        Prompter().Mensagem(NaoTransmitida);
        return;
    }
    // Edits pending on the manifest's rows and on the main window's invoice line are stored first: the pick reads
    // and rewrites them. Those the manifest refuses are dropped.
    std::vector<TDataSet*> linhas;
    for (const char* nome : {"tblmdfe_nfs", "tblmdfe_veiculo", "tblmdfe_localcarga", "tblmdfe_mun_descarga"})
        if (m.DataSet(nome).Active()) linhas.push_back(&m.DataSet(nome));
    LerDeNovoSeExcluido(linhas, [&] {
        for (TDataSet* ds : linhas) ds->CheckBrowseMode();
    });
    TDataSet& itens = m.DataSet("tblitensnota");
    if (itens.Active()) itens.CheckBrowseMode();
    const std::string cepEditor = itens.Active() && !itens.IsEmpty() ? Campo(itens, "ICMSSN500") : std::string();
    const std::string cep = Campo(lista, "ICMSSN500");
    const TEscolha e{mdfe.FieldByName("id").Value(),
                     Campo(mdfe, "nummdfe"),
                     nota.FieldByName("INDEX").Value(),
                     Campo(nota, "NotaFiscal"),
                     Campo(nota, "averbacao"),
                     Campo(nota, "Transportador"),
                     Campo(nota, "Cnpj/CpfTRANSP"),
                     Campo(nota, "Campo2"),
                     Campo(nota, "PlacaVeiculo"),
                     Campo(nota, "UFveiculo"),
                     lista.FieldByName("ITEM").Value(),
                     Campo(lista, "LocalEstoque"),
                     Campo(lista, "FCI"),
                     Campo(lista, "Modbc"),
                     Campo(lista, "QteComprada"),
                     Campo(lista, "Referencia"),
                     cep.empty() && ManifestoDoTransportador() ? std::string(CepVazio) : cep,
                     lista.FieldByName("ValorTotal").Value(),
                     cepEditor.empty() ? std::string(CepVazio) : cepEditor};
    try {
        EmTransacao(m.zconection_talvi, [&] { Gravar(e); });
    } catch (const EROZuException& Falha) {
        if (!dynamic_cast<const EFalhaLinha*>(&Falha) && !dynamic_cast<const EEscolhaRecusada*>(&Falha) &&
            !dynamic_cast<const EGravacaoRecusada*>(&Falha))
            throw;
        Reler();
        Gauge1->setValue(0);
        Prompter().Mensagem(Falha.what());
        return;
    } catch (...) {
        Reler();
        Gauge1->setValue(0);
        throw;
    }
    Reler();
    Gauge1->setValue(70);
    close();
}

void Tfrmlocnotas::Gravar(const TEscolha& E) {
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    const QVariant numero = Q(E.NumMdfe);
    const TMarcaCte& marca = MarcaCte(TAcaoMarca::Selecao);
    // The manifest's lines and vehicle are read and written under its lock, as its save reads them, and only while
    // its contents may change; the CT-e is taken as the server holds it, its row locked, whatever the window showed:
    // sent, neither cancelled nor denied, and its key, since read.
    TravarManifesto(conexao, E.IdMdfe, E.NumMdfe);
    ExigirConteudoAlteravel(sessao_.Modulo, E.NumMdfe, sessao_.Ambiente());
    const auto cte = conexao.Consultar(
        "SELECT `Enviada`, `Chave_acesso`, `Cancelada`, `denegada` FROM `notassai` WHERE `INDEX` = ? FOR UPDATE",
        {E.Indice});
    const std::string chave = cte.empty() ? std::string() : ChaveLida(cte[0][1]);
    const TSituacaoCTe situacao =
        cte.empty() ? TSituacaoCTe{} : SituacaoDasColunas(cte[0][0], cte[0][1], cte[0][2], cte[0][3]);
    const std::string recusa = Recusa(E.NotaFiscal, chave, situacao);
    if (!recusa.empty()) throw EEscolhaRecusada(recusa);
    conexao.Executar(
        "UPDATE `itensnota` SET `incluidomdfe` = ?, `mdfeenviado` = ?, `cteenviado` = ?, `ICMSSN500` = ? "
        "WHERE `ITEM` = ?",
        {Q(marca.IncluidoMdfe), Q(marca.MdfeEnviadoItem), Q(marca.CteEnviado), Q(E.Cep), E.Item});
    Gauge1->setValue(5);
    try {
        conexao.Executar(
            "INSERT INTO `mdfe_nfs` (`nummdfe`, `nf`, `averbacao`, `chave`, `PESOL`, `DESCARGA`, `UFDESCARGA`, "
            "`PESOB`, `VALORNF`, `UNID`) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {numero, Q(E.NotaFiscal), Q(E.Averbacao), Q(chave), Q(E.NumeroNf), Q(E.Cidade), Q(E.Uf),
             Q(PesoDaLinha(E.Peso)), E.Valor, Q(E.CodigoCidade)});
    } catch (const std::exception&) {
        throw EFalhaLinha();
    }
    Gauge1->setValue(15);
    // The first CT-e picked gives the manifest its driver and vehicle, the plate normalised (the record kept as is).
    if (conexao.Consultar("SELECT 1 FROM `mdfe_veiculo` WHERE `num_mdfe` = ? LIMIT 1", {numero}).empty())
        conexao.Executar(
            "INSERT INTO `mdfe_veiculo` (`num_mdfe`, `nomecondutor`, `cpfcondutor`, `rntrc`, `placa`, `uf`) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {numero, Q(E.Transportador), Q(E.CnpjTransp), Q(E.Rntrc), Q(PlacaNormalizada(E.Placa)), Q(E.UfVeiculo)});
    Gauge1->setValue(40);
    conexao.Executar("UPDATE `notassai` SET `TipoDocFisc` = ?, `ClasFisc_A` = ?, `mdfeenviado` = ? WHERE `INDEX` = ?",
                     {Q(marca.TipoDocFisc), numero, Q(marca.MdfeEnviadoNota), E.Indice});
    Gauge1->setValue(65);
    // One unloading city per city code, in the order the documents first name it.
    conexao.Executar("DELETE FROM `mdfe_mun_descarga` WHERE `nummdfe` = ?", {numero});
    std::set<std::string> cidades;
    for (const auto& l : conexao.Consultar(
             "SELECT `UNID`, `DESCARGA`, `UFDESCARGA`, `chave` FROM `mdfe_nfs` WHERE `nummdfe` = ? ORDER BY `id`",
             {numero})) {
        if (!cidades.insert(l[0].toString().toStdString()).second) continue;
        conexao.Executar(
            "INSERT INTO `mdfe_mun_descarga` (`nummdfe`, `municipio`, `uf`, `CODMUN`, `CHAVENF`, `OP1`) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {numero, l[1], l[2], l[0], l[3], Q(E.CepDescarga)});
    }
}

// The rows the pick wrote, or left as they were, read again, with the manifest whose state may have refused it.
void Tfrmlocnotas::Reler() {
    for (const char* nome : {"tblmdfe", "tblmdfe_nfs", "tblmdfe_veiculo", "tblmdfe_localcarga", "tblmdfe_mun_descarga",
                             "tblnota", "tblitensnota", "tblqitensnotassai", "qnotassai"}) {
        TDataSet& ds = sessao_.Modulo.DataSet(nome);
        if (ds.Active() && ds.State() == TDataSetState::dsBrowse) ds.Refresh();
    }
}
