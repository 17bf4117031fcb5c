#include "app/base/DuplicatasCTe.h"

#include <cmath>
#include <map>

#include <QDate>

#include "platform/db/DataSet.h"
#include "platform/rtl/Decimal.h"

namespace {

bool Vazio(const QVariant& V) { return V.isNull() || V.toString().trimmed().isEmpty(); }

std::string Data(const QVariant& V) { return V.toDate().toString("dd/MM/yyyy").toStdString(); }

}  // namespace

TSlotsDuplicatas SlotsDoRegistro(TDataSet& Nota) {
    TSlotsDuplicatas vagas;
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        vagas[k - 1] = {Nota.FieldByName("BOLETO" + n).Value(), Nota.FieldByName("VENC" + n).Value(),
                        Nota.FieldByName("VALOR" + n).Value()};
    }
    return vagas;
}

TSlotsDuplicatas SlotsDasColunas(const std::vector<QVariant>& Linha, size_t Inicio) {
    TSlotsDuplicatas vagas;
    for (size_t k = 0; k < 4; ++k)
        vagas[k] = {Linha[Inicio + 3 * k], Linha[Inicio + 3 * k + 1], Linha[Inicio + 3 * k + 2]};
    return vagas;
}

bool ColunaDasDuplicatas(const std::string& Coluna) {
    const QString coluna = QString::fromStdString(Coluna).toUpper();
    for (const char* campo : {"BOLETO", "VENC", "VALOR"})
        for (int k = 1; k <= 4; ++k)
            if (coluna == campo + QString::number(k)) return true;
    return false;
}

TDuplicatasCTe DuplicatasCTe(const TSlotsDuplicatas& Slots) {
    std::string boletos[4];
    for (int k = 0; k < 4; ++k) boletos[k] = Slots[k].Boleto.toString().trimmed().toStdString();
    TDuplicatasCTe d;
    d.Prazo = PrazoDosBoletos(boletos);
    for (int k = 1; k <= 4; ++k) {
        const TSlotDuplicata& s = Slots[k - 1];
        const std::string n = std::to_string(k);
        const int64_t valor = Vazio(s.Valor) ? 0 : Centavos(s.Valor.toDouble());
        d.ComValor = d.ComValor || !Vazio(s.Valor);
        if (k <= d.Prazo.Parcelas) {
            d.Valores.push_back(valor);
            d.Soma += valor;
            if (Vazio(s.Boleto)) d.Fora.push_back("Boleto " + n + " vazio");
            if (Vazio(s.Valor)) d.Fora.push_back("VL" + n + " vazio");
            if (Vazio(s.Venc)) d.Fora.push_back("Venc " + n + " vazio");
            continue;
        }
        if (!Vazio(s.Valor)) d.Fora.push_back("VL" + n + ": " + Reais(valor) + " sem número de boleto");
        if (!Vazio(s.Venc)) d.Fora.push_back("Venc " + n + ": " + Data(s.Venc) + " sem número de boleto");
    }
    return d;
}

std::string TextoForaDasDuplicatas(const TDuplicatasCTe& Duplicatas) {
    if (Duplicatas.Fora.empty()) return {};
    std::string lista;
    for (const std::string& f : Duplicatas.Fora) lista += (lista.empty() ? "" : "; ") + f;
    return "Em DUPLICATAS, só são lançadas as duplicatas de 1 até a última com número de boleto: " + lista + ".";
}

TReceberCTe ReceberCTe(const TDuplicatasCTe& Duplicatas, const std::vector<TQuitadaCTe>& Quitadas) {
    TReceberCTe r;
    std::map<int, int64_t> porSlot;
    std::string outras;
    for (const TQuitadaCTe& q : Quitadas) {
        r.Quitado += q.Valor;
        if (q.Slot)
            porSlot[q.Slot] += q.Valor;
        else
            outras += ", " + Reais(q.Valor) + " de \"" + q.Historico + "\"";
    }
    for (const auto& [slot, valor] : porSlot)
        r.Quitadas += (r.Quitadas.empty() ? "" : ", ") + Reais(valor) + " da duplicata " + std::to_string(slot);
    r.Quitadas += r.Quitadas.empty() && !outras.empty() ? outras.substr(2) : outras;
    for (size_t k = 1; k <= Duplicatas.Valores.size(); ++k)
        if (!porSlot.contains(static_cast<int>(k))) {
            r.Digitado += Duplicatas.Valores[k - 1];
            r.Escreve = true;
        }
    r.Soma = r.Digitado + r.Quitado;
    r.SemParcelas = Duplicatas.Prazo.Parcelas == 0 && !Duplicatas.ComValor && Quitadas.empty();
    return r;
}

bool SomamOTotal(const TReceberCTe& Receber, int64_t TotalCentavos, bool Enviado) {
    return Receber.Soma == TotalCentavos || (Receber.SemParcelas && !Enviado);
}

std::string TextoQuitadoDoReceber(const TReceberCTe& Receber) {
    if (Receber.Quitadas.empty()) return {};
    return " (já quitados no financeiro: " + Receber.Quitadas + "; " +
           (Receber.Escreve ? "a lançar de DUPLICATAS: " + Reais(Receber.Digitado) : "nada a lançar de DUPLICATAS") +
           ")";
}

std::string TextoSomaDoReceber(const TReceberCTe& Receber, int64_t TotalCentavos) {
    return "as duplicatas dele (DUPLICATAS) somam " + Reais(Receber.Soma) + ", e o total dele é " +
           Reais(TotalCentavos) + TextoQuitadoDoReceber(Receber);
}

int64_t Centavos(double Valor) { return std::llround(Valor * 100); }

std::string Reais(int64_t Centavos) { return FormatarDecimalBR("", static_cast<double>(Centavos) / 100); }
