/*
 * Works out which of the four instalment slots of a CT-e count as money to receive, and words what
 * is wrong with the others. The slots come from the record or from the columns of a row;
 * DuplicatasCTe sorts them, and ReceberCTe sets the ones that count against what is already
 * settled. SomamOTotal and the texts work on that result. Sums are kept in whole cents, so they
 * compare exactly; Centavos and Reais convert at the edges.
 */
#include "app/base/DuplicatasCTe.h"

#include <cmath>
#include <map>

#include <QDate>

#include "platform/db/DataSet.h"
#include "platform/rtl/Decimal.h"

namespace {

// Blank text counts as empty, like null, but a zero does not: that is how a typed 0 is told from a
// box left alone.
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

// Takes twelve columns from Inicio on, in the order number, due date, value: the third slot (k =
// 2) starts at Inicio + 6. Linha must reach that far, since the index is not checked.
TSlotsDuplicatas SlotsDasColunas(const std::vector<QVariant>& Linha, size_t Inicio) {
    TSlotsDuplicatas vagas;
    for (size_t k = 0; k < 4; ++k)
        vagas[k] = {Linha[Inicio + 3 * k], Linha[Inicio + 3 * k + 1], Linha[Inicio + 3 * k + 2]};
    return vagas;
}

bool ColunaDasDuplicatas(const std::string& Coluna) {
    // The case of the name does not matter: "venc2" matches VENC2, while "VENC" and "VENC5" match
    // nothing.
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
        // Taken before any slot is left out, so a zero or a value beyond the last instalment
        // counts too. ReceberCTe uses it to tell a CT-e with nothing filled in.
        d.ComValor = d.ComValor || !Vazio(s.Valor);
        // Slots past the instalment count are only reported in Fora, and their values stay out of
        // Soma.
        if (k > d.Prazo.Parcelas) {
            if (!Vazio(s.Valor)) d.Fora.push_back("VL" + n + ": " + Reais(valor) + " sem número de boleto");
            if (!Vazio(s.Venc)) d.Fora.push_back("Venc " + n + ": " + Data(s.Venc) + " sem número de boleto");
            continue;
        }
        const std::string duplicata = "a duplicata " + n;
        // An instalment of nothing, or of less, is no money to receive: the slot is left out of the sum as well.
        if (valor <= 0) {
            if (Vazio(s.Valor)) {
                d.Faltam.push_back(duplicata + " não é lançada, pois não tem valor (VL" + n + " vazio)");
                continue;
            }
            d.NaoPositivos.push_back("VL" + n + ": " + Reais(valor));
            d.Faltam.push_back(duplicata + " não é lançada, pois o valor dela não é maior que zero (" +
                               d.NaoPositivos.back() + ")");
            continue;
        }
        // Slots and Valores grow together: ReceberCTe pairs them by index.
        d.Slots.push_back(k);
        d.Valores.push_back(valor);
        d.Soma += valor;
        std::vector<std::string> sem, caixas;
        // A missing number or due date does not take the slot out. With two instalments, a first
        // slot of 100.00 without a number still adds 10000 to Soma and is also told in Faltam.
        if (Vazio(s.Boleto)) {
            sem.push_back("sem número de boleto");
            caixas.push_back("Boleto " + n + " vazio");
        }
        if (Vazio(s.Venc)) {
            sem.push_back("sem vencimento");
            caixas.push_back("Venc " + n + " vazio");
        }
        if (!sem.empty())
            d.Faltam.push_back(duplicata + " é lançada " + sem[0] + (sem.size() > 1 ? " e " + sem[1] : "") + " (" +
                               caixas[0] + (caixas.size() > 1 ? "; " + caixas[1] : "") + ")");
    }
    return d;
}

std::string TextoForaDasDuplicatas(const TDuplicatasCTe& Duplicatas) {
    std::string texto;
    if (!Duplicatas.Fora.empty()) {
        std::string lista;
        for (const std::string& f : Duplicatas.Fora) lista += (lista.empty() ? "" : "; ") + f;
        texto = "Em DUPLICATAS, só são lançadas as duplicatas de 1 até a última com número de boleto: " + lista + ".";
    }
    if (!Duplicatas.Faltam.empty()) {
        std::string lista;
        for (const std::string& f : Duplicatas.Faltam) lista += (lista.empty() ? "" : "; ") + f;
        lista[0] = 'A';  // every clause begins "a duplicata"
        texto += (texto.empty() ? "" : " ") + lista + ".";
    }
    return texto;
}

TReceberCTe ReceberCTe(const TDuplicatasCTe& Duplicatas, const std::vector<TQuitadaCTe>& Quitadas) {
    TReceberCTe r;
    std::map<int, int64_t> porSlot;
    std::string outras;
    for (const TQuitadaCTe& q : Quitadas) {
        r.Quitado += q.Valor;
        // Slot 0 means a settled amount that belongs to no slot: it adds to Quitado, is named by
        // its Historico and replaces no typed value. Several amounts of one slot are added up.
        if (q.Slot)
            porSlot[q.Slot] += q.Valor;
        else
            outras += ", " + Reais(q.Valor) + " de \"" + q.Historico + "\"";
    }
    for (const auto& [slot, valor] : porSlot)
        r.Quitadas += (r.Quitadas.empty() ? "" : ", ") + Reais(valor) + " da duplicata " + std::to_string(slot);
    // outras begins with ", ", which joins it to the slots' text; standing alone, it loses those
    // two characters.
    r.Quitadas += r.Quitadas.empty() && !outras.empty() ? outras.substr(2) : outras;
    // A slot with something settled gives way whole to the settled amount. Slots 1 and 2 typed as
    // 100.00 and 200.00, with 90.00 settled on slot 1, give Digitado 20000, Quitado 9000 and Soma
    // 29000.
    for (size_t i = 0; i < Duplicatas.Slots.size(); ++i)
        if (!porSlot.contains(Duplicatas.Slots[i])) {
            r.Digitado += Duplicatas.Valores[i];
            r.Escreve = true;
        }
    r.Soma = r.Digitado + r.Quitado;
    r.SemParcelas = Duplicatas.Prazo.Parcelas == 0 && !Duplicatas.ComValor && Quitadas.empty();
    return r;
}

bool SomamOTotal(const TReceberCTe& Receber, int64_t TotalCentavos, bool Enviado) {
    // A CT-e with no instalment, value or settled amount passes until it is sent, though its sum
    // is 0; after that the sum has to match to the cent.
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

// Rounds instead of truncating, as a decimal may sit just below its value in binary: 1.15 * 100
// gives 114.99999999999999, which has to become 115.
int64_t Centavos(double Valor) { return std::llround(Valor * 100); }

std::string Reais(int64_t Centavos) { return FormatarDecimalBR("", static_cast<double>(Centavos) / 100); }
