/*
 * Supports the CT-e editor's picks: converts the configured fiscal codes, runs a pick so that a
 * failure puts the editor back, and supplies placeholder selectors. EscolherInteiro checks that
 * the change is allowed, saves the datasets and editor values, runs the pick and then stores the
 * record if asked. A store refused by the record's state discards what was typed, while another
 * failure of the pick restores what was there before it. The placeholder selectors all open their
 * window through MostrarJanela.
 */
#include "app/base/SeletoresCte.h"

#include <QDialog>
#include <QPointer>

#include "app/base/JanelasVizinhas.h"
#include "app/base/RotinasGerais.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

std::optional<double> CodigoFiscal(const std::string& Texto, const char* Caixa) {
    // A blank setting is valid and means no code; it is not read as zero. Other text that does not
    // convert raises a message naming the box to correct.
    if (Trim(Texto).empty()) return std::nullopt;
    try {
        return TextoParaDecimalSistema(Texto);
    } catch (const std::exception&) {
        throw EROZuException("\"" + std::string(Caixa) +
                             "\" de CONFIGURAÇÕES, \"Padrões fiscais\", não é um número: \"" + Texto +
                             "\". Corrija-o ali (ou deixe-o em branco) e escolha de novo: nada foi mudado no CT-e.");
    }
}

// The editor's values a pick may write.
std::vector<std::string*> ValoresEditor(const TEdicaoCte& E) {
    // EscolherInteiro saves and restores through this list alone, so an editor value that a pick
    // writes must be listed here or it survives a failed pick.
    return {&E.cMunIni1,     &E.xmun1,         &E.ufmun1,    &E.codmunnormal, &E.cidadenormal, &E.ufnormal,
            &E.codestnormal, &E.IDestrangeiro, &E.saidapais, &E.codpaisext,   &E.paisext};
}

// A store refused by the record's state drops what is typed, as the editor's own buttons do.
template <class F>
void DescartandoSeRecusado(const TEdicaoCte& E, F&& Passo) {
    try {
        Passo();
    } catch (const EGravacaoRecusada&) {
        // The refusal is raised again after the discard, so the caller still learns of it; other
        // exceptions pass through with the typed data kept.
        DescartarELerDeNovo({&E.ItensNota});
        throw;
    }
}

// The window made at start-up for that class, else a new placeholder that frees itself when closed.
void MostrarJanela(const TEdicaoCte& Edicao, const char* Classe, const char* Titulo, bool Modal) {
    // QPointer turns null by itself if the window is destroyed.
    QPointer<QWidget> janela = Edicao.JanelaFeita(Classe);
    if (!janela) {
        janela = CriarJanela(Classe, Titulo, &Edicao.Janela);
        // A widget with a parent would otherwise be drawn inside the editor's window instead of as
        // a window of its own.
        janela->setWindowFlag(Qt::Window);
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    auto* dialogo = qobject_cast<QDialog*>(janela.data());
    // Modal takes effect for a QDialog only; another kind of widget is shown and the call returns
    // at once.
    if (Modal && dialogo)
        dialogo->exec();
    else
        janela->show();
}

// The search text and the rates are ignored here: the placeholder opens its window and writes
// nothing to the record.
struct TClientesProvisorio : TSeletorClientes {
    void Mostrar(const TEdicaoCte& E, const std::string&, const TTaxasCliente&) override {
        MostrarJanela(E, "Tfrmregistro1", "Clientes", false);
    }
};

struct TClientesPresumidoProvisorio : TSeletorClientesPresumido {
    void Mostrar(const TEdicaoCte& E, const TTaxasCliente&) override {
        MostrarJanela(E, "Tfrmregistropresumido1", "Clientes (Presumido)", false);
    }
};

struct TTransportadorProvisorio : TSeletorTransportador {
    void Mostrar(const TEdicaoCte& E, const std::string&) override {
        MostrarJanela(E, "Tfrmregtransp", "Transportadores", false);
    }
};

struct TContatoProvisorio : TSeletorContato {
    void Mostrar(const TEdicaoCte& E) override { MostrarJanela(E, "TFRMLOCREPPED", "Contatos", false); }
};

// Asks for a modal window, so with a QDialog the caller goes on only after it is closed.
struct TCidadeProvisoria : TSeletorCidade {
    void MostrarModal(const TEdicaoCte& E) override { MostrarJanela(E, "Tfrmconstransibge", "Cidades (IBGE)", true); }
};

struct TDuplicatasProvisoria : TJanelaDuplicatas {
    void Mostrar(const TEdicaoCte& E) override { MostrarJanela(E, "Tfrmdupli", "DUPLICATAS", false); }
};

struct TPaisProvisorio : TSeletorPais {
    void Mostrar(const TEdicaoCte& E) override { MostrarJanela(E, "Tfrmpaisexportacao", "Selecione o país", false); }
};

struct TListaCtesProvisoria : TListaCtes {
    void Mostrar(const TEdicaoCte& E) override { MostrarJanela(E, "TFRMLISTNOTAS", "Lista de CT-e", false); }
};

}  // namespace

// The first setting that is not a number raises before a result exists, so a caller converting
// first has not yet touched the record.
TCodigosFiscais CodigosFiscais(const TPadroesCte& P) {
    return {CodigoFiscal(P.CODIPI, CaixaCodigoIPI), CodigoFiscal(P.CODPIS, CaixaCodigoPIS),
            CodigoFiscal(P.CODCOFINS, CaixaCodigoCOFINS)};
}

void EscreverCodigosFiscais(TDataSet& Nota, const TCodigosFiscais& Codigos) {
    // The third column is spelled CODCONFINS, unlike the setting CODCOFINS; both names are used as
    // they stand.
    const std::pair<const char*, const std::optional<double>*> colunas[] = {
        {"CODIPI", &Codigos.IPI}, {"CODPIS", &Codigos.PIS}, {"CODCONFINS", &Codigos.COFINS}};
    for (const auto& [coluna, codigo] : colunas) {
        // A blank setting clears the column, so a code from an earlier choice does not remain.
        if (*codigo)
            Nota.FieldByName(coluna).SetAsFloat(**codigo);
        else
            Nota.FieldByName(coluna).Clear();
    }
}

void GravarMantendoEdicao(TDataSet& Nota) {
    // The first Edit puts the record in the state Post needs, and the last one leaves it open for
    // further typing. If Post raises, the later steps do not run.
    Nota.Edit();
    Nota.Post();
    Nota.Open();
    Nota.Edit();
}

void EscolherInteiro(const TEdicaoCte& E, const TMudancaDocumentoCTe& Mudanca, const std::function<void()>& Escolha,
                     bool Gravar) {
    // The check comes before the pick, so a refused change stops here with the pick not yet run.
    if (E.ConferirMudanca) DescartandoSeRecusado(E, [&] { E.ConferirMudanca(Mudanca); });
    const std::vector<TDataSet*> dataSets{&E.ItensNota, &E.Nota};
    // Pending input is handed over before the copies are taken; otherwise restoring them would
    // lose what was typed just before the pick.
    for (TDataSet* d : dataSets)
        if (d->Active()) d->EntregarPendentes();
    std::vector<TDataSet::TMemoria> antes;
    // The copies keep the order of dataSets, because the restore below pairs them by index.
    for (TDataSet* d : dataSets) antes.push_back(d->GuardarMemoria());
    const std::vector<std::string*> valores = ValoresEditor(E);
    std::vector<std::string> valoresAntes;
    for (const std::string* v : valores) valoresAntes.push_back(*v);
    const std::string natureza = E.Natureza ? E.Natureza() : std::string();
    // Puts back the editor's values by position and shows the earlier Natureza again; both failure
    // paths below use it.
    const auto voltarEditor = [&] {
        for (size_t i = 0; i < valores.size(); ++i) *valores[i] = valoresAntes[i];
        if (E.MostrarNatureza) E.MostrarNatureza(natureza);
    };
    try {
        Escolha();
    } catch (const EGravacaoRecusada&) {
        // A store of the pick's own (an import's) refused by the record's state: what is typed can never be stored.
        DescartarELerDeNovo({&E.ItensNota});
        // The datasets were read again rather than restored from the copies, but the editor's own
        // values still need to go back.
        voltarEditor();
        throw;
    } catch (...) {
        // Each dataset is restored in its own Tentar, so a failure with the items does not keep
        // Nota from being restored, and the error raised again below is the pick's own.
        for (size_t i = 0; i < dataSets.size(); ++i) Tentar([&] { dataSets[i]->VoltarSemReler(std::move(antes[i])); });
        voltarEditor();
        throw;
    }
    // Reached only when the pick succeeded. With Gravar false nothing is posted here, and storing
    // is left to the caller.
    if (Gravar) DescartandoSeRecusado(E, [&] { GravarMantendoEdicao(E.Nota); });
}

// Every call makes new selectors, owned by the returned value; each can be replaced on its own
// without touching the others.
TSeletoresCte SeletoresProvisorios() {
    TSeletoresCte s;
    s.Clientes = std::make_unique<TClientesProvisorio>();
    s.ClientesPresumido = std::make_unique<TClientesPresumidoProvisorio>();
    s.Transportador = std::make_unique<TTransportadorProvisorio>();
    s.Contato = std::make_unique<TContatoProvisorio>();
    s.Cidade = std::make_unique<TCidadeProvisoria>();
    s.Duplicatas = std::make_unique<TDuplicatasProvisoria>();
    s.Pais = std::make_unique<TPaisProvisorio>();
    s.ListaCtes = std::make_unique<TListaCtesProvisoria>();
    return s;
}
