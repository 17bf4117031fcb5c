/*
 * Builds the CT-e model in the fiscal component from the current record, after asking the clerk
 * for what the record does not hold. The preview prepares, asks, builds and prints in one go; the
 * send asks first, stores the record, then builds with the answers it kept. Both share the
 * component's document list, which each build empties and refills with one document.
 */
#include <QComboBox>
#include <QProgressBar>

#include "app/base/ComponentesFiscais.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/cte/registro/ModeloCTe.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"

void Tfrmnota::BitBtn8Click() { Executar("GERAR CTE", &Tfrmnota::GerarCTeDoRegistro); }

void Tfrmnota::BitBtn37Click() { Executar("VISUALIZAR CTE", &Tfrmnota::VisualizarCTe); }

void Tfrmnota::VisualizarCTe() {
    // A running task's worker owns the component, and a new model would replace the document it is
    // sending.
    if (ExecutorFiscal().Ocupado()) return;
    PrepararEmissaoCTe();
    if (!GerarModeloCTe()) return;
    ROZuCTe1().Conhecimentos().Imprimir();
    Gauge1->setValue(100);
}

void Tfrmnota::PrepararEmissaoCTe() {
    LerEmpresaConectada(modulo_);
    AplicarConfiguracao();
    Gauge1->setValue(1);
    AplicarPastasCTe(ROZuCTe1(), PastasEmpresa(BancoEmpresa()));
    Gauge1->setValue(2);
}

// Changes neither the record nor the component, so it can run before the record is saved. An empty
// result means the clerk declined or the key was refused; a bad date raises instead.
std::optional<Tfrmnota::TRespostasCTe> Tfrmnota::PerguntarEmissaoCTe() {
    TRespostasCTe respostas;
    // Index 0 and no selection (-1) both skip the question.
    if (cbFormaEmissao->currentIndex() > 0) {
        if (!Prompter().Confirmar("CTE TRANSMITIDA EM CONTINGENCIA SVC CONFIRMAR OPERAÇÃO?")) return std::nullopt;
        respostas.Contingencia = Now();
    }
    if (modulo_.DataSet("tblnota").FieldByName("REPRES_PED").AsString() == "2 - Anulacao") {
        // A cancelled prompt becomes empty text and goes through the same key check as typed text.
        respostas.ChaveAnulada = Prompter().PerguntarTexto("INFORME chave cte anulacao", "chave", "").value_or("");
        if (!ChaveAcessoCorreta(respostas.ChaveAnulada)) {
            Prompter().Mensagem("Chave de acesso do CT-e anulado inválida: " + respostas.ChaveAnulada);
            return std::nullopt;
        }
        const std::string data = Prompter().PerguntarTexto("INFORME data da cte", "data", "").value_or("");
        try {
            respostas.EmissaoAnulada = TextoParaDataHora(data, ConfiguracaoFormato().DataCurta);
        } catch (const EConvertError& e) {
            // Raised again as the same type, with the name of the rejected answer in front.
            throw EConvertError(std::string("data da cte: ") + e.what());
        }
    }
    return respostas;
}

bool Tfrmnota::GerarModeloCTe() {
    const std::optional<TRespostasCTe> respostas = PerguntarEmissaoCTe();
    return respostas && GerarModeloCTe(*respostas);
}

bool Tfrmnota::GerarModeloCTe(const TRespostasCTe& Respostas) {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    TDataSet& empresa = modulo_.DataSet("tblempresa");
    const auto progresso = [this](int Valor) { Gauge1->setValue(Valor); };

    // Checked before the list is cleared, so a refusal here leaves the component's previous
    // document in place.
    if (nota.FieldByName("ValorTotalNOTA").AsFloat() == 0 || nota.FieldByName("ValorTotalProdutos").AsFloat() == 0) {
        Prompter().Mensagem("Valor total do FRETE ou Liquido nao pode ficar zerado, corrija antes de enviar");
        return false;
    }
    ROZuCTe1().Conhecimentos().Clear();
    cte::TCTe& cte = ROZuCTe1().Conhecimentos().Add().CTe;
    progresso(3);

    if (Respostas.Contingencia != 0) {
        cte.ide.dhCont = Respostas.Contingencia;
        cte.ide.xJust = "CTE EMITIDA EM CONTINGENCIA";
    }
    // Without a save or a city pick since the record became the current one, both cities are the record's own.
    if (cMunIni1.empty()) {
        // Code, name and state are replaced together, on the code alone being empty; that is why
        // the send clears just the two codes to get the stored cities back.
        cMunIni1 = nota.FieldByName("Codcidade").AsString();
        xmun1 = nota.FieldByName("Municipio").AsString();
        ufmun1 = nota.FieldByName("Uf").AsString();
    }
    if (codmunnormal.empty()) {
        codmunnormal = nota.FieldByName("Codcidade").AsString();
        cidadenormal = nota.FieldByName("Municipio").AsString();
        ufnormal = nota.FieldByName("Uf").AsString();
    }
    const TJanelaCTe janela{std::max(cbFormaEmissao->currentIndex(), 0),
                            rgTipoAmb->ItemIndex() == 1,
                            cMunIni1,
                            xmun1,
                            ufmun1,
                            codmunnormal,
                            cidadenormal,
                            ufnormal};
    // The fill can write to the record too: the send reads FretePorConta back from it afterwards.
    // Nothing here posts or cancels the edit, so it stays open on return.
    nota.Edit();
    // On false the partly filled document is still in the list, so callers must stop there.
    if (!PreencherModeloCTe(cte, nota, itens, empresa, janela, progresso)) {
        Prompter().Mensagem("O endereço do DESTINATARIO NOS ITENS ESTA INCOMPLETO");
        return false;
    }
    // Must match the test in PerguntarEmissaoCTe, or the key and date would be copied without
    // having been asked for.
    if (nota.FieldByName("REPRES_PED").AsString() == "2 - Anulacao") {
        cte.infCteAnu.chCTe = Respostas.ChaveAnulada;
        cte.infCteAnu.dEmi = Respostas.EmissaoAnulada;
    }
    progresso(91);
    return true;
}
