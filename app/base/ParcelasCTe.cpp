#include "app/base/ParcelasCTe.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "app/base/SituacaoCTe.h"
#include "app/base/TravasFinanceiro.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Decimal.h"

namespace {

int64_t Centavos(double Valor) { return std::llround(Valor * 100); }

std::string Reais(int64_t Centavos) { return FormatarDecimalBR("", static_cast<double>(Centavos) / 100); }

bool Quitada(const std::string& Quitado) { return Quitado == "RECEBIDA" || Quitado == "PAGA"; }
bool Aberta(const std::string& Quitado) { return Quitado == "A RECEBER" || Quitado == "A PAGAR"; }

std::string Texto(const QVariant& V) { return V.toString().toStdString(); }

struct TParcela {
    std::string Historico, Quitado;
    int64_t Valor = 0;
    int Slot = 0;  // the slot of DUPLICATAS it was written from, by its history; 0 for none
};

// The slot a CT-e save names in an instalment's history ("DUPLICATA NFe7/2 DE 3"), and the rest of a partial
// settlement with it; 0 for another history.
int SlotDoHistorico(const std::string& Historico, const std::string& Numero) {
    const std::string inicio = "DUPLICATA NFe" + Numero + "/";
    if (!Historico.starts_with(inicio) || Historico.size() <= inicio.size()) return 0;
    const char k = Historico[inicio.size()];
    return k >= '1' && k <= '4' && Historico.compare(inicio.size() + 1, 4, " DE ") == 0 ? k - '0' : 0;
}

std::string Lista(const std::vector<TParcela>& Parcelas) {
    std::string texto;
    for (const TParcela& p : Parcelas)
        texto += std::string(texto.empty() ? "" : "; ") + "\"" + p.Historico + "\" (" + Reais(p.Valor) + ", " +
                 p.Quitado + ")";
    return texto;
}

}  // namespace

TConferenciaParcelasCTe ConferirParcelasCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    TConferenciaParcelasCTe conferencia;
    if (Registro.isNull()) return conferencia;
    const auto notas = Conexao.Consultar(
        "SELECT NotaFiscal, CondicaoPag, ValorTotalNOTA, movimento, Cancelada, denegada, Inutilizada, VALOR1, VALOR2, "
        "VALOR3, VALOR4 FROM notassai WHERE `INDEX` = ? FOR UPDATE",
        {Registro});
    if (notas.empty()) return conferencia;
    const std::vector<QVariant>& nota = notas[0];
    const std::string condicao = Texto(nota[1]);
    const TSituacaoCTe situacao = SituacaoDasColunas(QVariant(), nota[4], nota[5], nota[6]);
    if (situacao.Cancelada || situacao.Denegada || situacao.Inutilizada) return conferencia;
    if (condicao != "A VISTA" && condicao != "A PRAZO") return conferencia;
    const bool aPrazo = condicao == "A PRAZO";
    conferencia.Numero = Texto(nota[0]);
    const int64_t total = Centavos(nota[2].toDouble());
    std::map<int, int64_t> valores;
    int64_t soma = 0;
    for (int k = 1; k <= 4; ++k)
        if (!nota[6 + k].isNull()) soma += valores[k] = Centavos(nota[6 + k].toDouble());

    std::vector<TParcela> parcelas;
    const QVariant movimento = nota[3];
    const bool doFinanceiro = ParcelasDoFinanceiro(Conexao, movimento);
    if (!movimento.isNull())
        for (const auto& l : Conexao.Consultar(
                 "SELECT Historico, Quitado, Valor FROM lancpag WHERE Numnota = ? ORDER BY Documento", {movimento}))
            parcelas.push_back({Texto(l[0]), Texto(l[1]), Centavos(l[2].toDouble()),
                                SlotDoHistorico(Texto(l[0]), conferencia.Numero)});

    if (aPrazo && valores.empty()) conferencia.SemParcelas = true;
    if (aPrazo && !valores.empty() && soma != total) {
        conferencia.Soma =
            "as duplicatas dele (DUPLICATAS) somam " + Reais(soma) + ", e o total dele é " + Reais(total);
        // A slot may be settled in parts (REPARCELAR): what each slot has settled, added up.
        std::map<int, int64_t> quitadoPorSlot;
        for (const TParcela& p : parcelas)
            if (p.Slot && Quitada(p.Quitado) && valores.contains(p.Slot)) quitadoPorSlot[p.Slot] += p.Valor;
        std::string quitadas;
        for (const auto& [slot, valor] : quitadoPorSlot)
            quitadas +=
                std::string(quitadas.empty() ? "" : ", ") + Reais(valor) + " da duplicata " + std::to_string(slot);
        if (!quitadas.empty()) conferencia.Soma += " (já quitados no financeiro: " + quitadas + ")";
    }

    if (!doFinanceiro) return conferencia;
    // What a store would leave: "A VISTA", no open instalment and all of them the total; "A PRAZO", each slot's
    // instalments (a settled part and its rest together) its value, and no other open one.
    std::vector<TParcela> validas;
    for (const TParcela& p : parcelas)
        if (Quitada(p.Quitado) || Aberta(p.Quitado)) validas.push_back(p);
    int64_t guardado = 0;
    std::map<int, int64_t> porSlot;
    bool outraAberta = false;
    for (const TParcela& p : validas) {
        guardado += p.Valor;
        porSlot[p.Slot] += p.Valor;
        if (Aberta(p.Quitado) && (!aPrazo || !p.Slot || !valores.contains(p.Slot))) outraAberta = true;
    }
    bool difere = outraAberta || guardado != (aPrazo ? soma : total);
    if (aPrazo)
        for (const auto& [k, valor] : valores) difere = difere || porSlot[k] != valor;
    if (!difere) return conferencia;
    conferencia.DoFinanceiro = "As duplicatas do CT-e " + conferencia.Numero +
                               " foram alteradas no financeiro (CONTROLE FINANCEIRO), e só lá são alteradas agora: o "
                               "que mudou no CT-e não foi levado a elas. O movimento " +
                               Texto(movimento) + " tem " + (validas.empty() ? "nenhuma" : Lista(validas)) +
                               ". Acerte-as no financeiro, se for o caso.";
    return conferencia;
}

std::string AvisoParcelasCTe(const TConferenciaParcelasCTe& C, bool ComSemParcelas) {
    std::vector<std::string> frases;
    if (!C.Soma.empty())
        frases.push_back("O CT-e " + C.Numero + " é \"A PRAZO\", e " + C.Soma +
                         ": ele não será enviado assim. Acerte os valores em DUPLICATAS.");
    if (ComSemParcelas && C.SemParcelas)
        frases.push_back("O CT-e " + C.Numero +
                         " é \"A PRAZO\" e não tem duplicatas: nenhum valor foi digitado em DUPLICATAS, e nenhuma "
                         "parcela a receber foi lançada para ele.");
    if (!C.DoFinanceiro.empty()) frases.push_back(C.DoFinanceiro);
    std::string texto;
    for (const std::string& f : frases) texto += (texto.empty() ? "" : " ") + f;
    return texto;
}

std::string RecusaEmissaoParcelasCTe(const TConferenciaParcelasCTe& C) {
    if (C.Soma.empty()) return {};
    return "O CT-e " + C.Numero + " não foi enviado: ele é \"A PRAZO\", e " + C.Soma +
           ". Acerte os valores em DUPLICATAS e clique em GERAR CTE de novo.";
}
