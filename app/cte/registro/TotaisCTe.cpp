#include "app/cte/registro/TotaisCTe.h"

#include "app/base/ArquivosEstacao.h"
#include "app/base/Arredondamento.h"
#include "app/cte/registro/ModeloCTe.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"

namespace {

// Sums over the invoice lines; each amount is rounded to cents before it is added.
struct TSomas {
    int Linhas = 0;          // the lines summed
    bool PesosLidos = true;  // every weight summed was a number
    int64_t Volumes = 0;
    double PesoBruto = 0, PesoLiquido = 0;
    double Frete = 0, Pis = 0, Cofins = 0, Carga = 0;
};

// A line a manifest holds (mdfeenviado "1") keeps its marks: saving its CT-e again never offers it to a second
// manifest. The others are offered to the manifests: "SIMPLES" clears both marks, and in every regime a mark still
// empty (a line added since the last save) becomes the "0" the MDF-e desk's list asks for.
void MarcarParaMdfe(TDataSet& Itens, bool Simples) {
    const auto aMarcar = [&](const char* Marca) { return Simples || Itens.FieldByName(Marca).IsNull(); };
    for (Itens.First(); !Itens.Eof(); Itens.Next()) {
        if (Itens.FieldByName("mdfeenviado").AsString() == "1") continue;
        if (!aMarcar("mdfeenviado") && !aMarcar("incluidomdfe")) continue;
        Itens.Edit();
        for (const char* marca : {"mdfeenviado", "incluidomdfe"})
            if (aMarcar(marca)) Itens.FieldByName(marca).SetAsString("0");
        Itens.Post();
    }
}

// Whether a line counts in the sums: under "SIMPLES" only the lines with an NF-e key, the others being deleted.
bool Somada(TDataSet& Itens, bool SoComChave) { return !SoComChave || !Itens.FieldByName("Cor").AsString().empty(); }

// The weights are typed texts: one that is no number is named with the position of its line as the grid shows it
// (PesosExigidos), or leaves the weights unknown. Summed before the lines without a key go, so that a line is named by
// the position the clerk sees.
TSomas Somar(TDataSet& Itens, bool SoComChave, bool PesosExigidos = true) {
    TSomas somas;
    int linha = 0;
    for (Itens.First(); !Itens.Eof(); Itens.Next()) {
        const std::string daLinha = " da NF-e da linha " + std::to_string(++linha);
        if (!Somada(Itens, SoComChave)) continue;
        ++somas.Linhas;
        somas.Volumes += Itens.FieldByName("Qte").AsInteger();
        try {
            somas.PesoBruto += TextoNumero(Itens.FieldByName("QteComprada").AsString(), "Peso bruto" + daLinha);
            somas.PesoLiquido += TextoNumero(Itens.FieldByName("QteVendida").AsString(), "Peso líquido" + daLinha);
        } catch (const EConvertError&) {
            if (PesosExigidos) throw;
            somas.PesosLidos = false;
        }
        somas.Frete += ArredondaR2(Itens.FieldByName("ValorUnit").AsFloat());
        somas.Pis += ArredondaR2(Itens.FieldByName("VALORPIS").AsFloat());
        somas.Cofins += ArredondaR2(Itens.FieldByName("VALORCONFINS").AsFloat());
        somas.Carga += ArredondaR2(Itens.FieldByName("ValorTotal").AsFloat());
    }
    return somas;
}

// Deleting moves to the following line, so the loop only steps on when it keeps one.
void ApagarLinhasSemChave(TDataSet& Itens) {
    Itens.First();
    while (!Itens.Eof()) {
        if (Itens.FieldByName("Cor").AsString().empty())
            Itens.Delete();
        else
            Itens.Next();
    }
}

void ZerarSeVazio(TDataSet& Nota, const char* Campo) {
    if (Nota.FieldByName(Campo).IsNull()) Nota.FieldByName(Campo).SetAsFloat(0);
}

void ZerarIcms(TDataSet& Nota) {
    Nota.FieldByName("BaseCalcICMS").SetAsFloat(0);
    Nota.FieldByName("ValorICMS").SetAsFloat(0);
}

// Without invoice lines that count there is nothing to add up: the amounts typed in the record stay.
void GravarResultados(TDataSet& Nota, const TSomas& S) {
    if (S.Linhas == 0) return;
    Nota.FieldByName("VALORCONFINS").SetAsFloat(ArredondaR2(S.Cofins));
    Nota.FieldByName("VALORPIS").SetAsFloat(ArredondaR2(S.Pis));
    Nota.FieldByName("ValorTotalIPI").SetAsFloat(0);
    ZerarSeVazio(Nota, "V25");
    const double outras = ArredondaR3(Nota.FieldByName("OutrasDespesas").AsFloat());
    const double descontos = ArredondaR3(Nota.FieldByName("V25").AsFloat());
    Nota.FieldByName("ValorTotalNOTA").SetAsFloat(ArredondaR2(S.Frete + outras));
    Nota.FieldByName("ValorTotalProdutos").SetAsFloat(ArredondaR2(S.Frete + outras - descontos));
    Nota.FieldByName("VL_NT").SetAsFloat(ArredondaR2(S.Carga));
    Nota.FieldByName("Quantidade").SetAsString(DecimalParaTextoSistema(static_cast<double>(S.Volumes)));
    if (!S.PesosLidos) return;
    Nota.FieldByName("PesoBruto").SetAsString(DecimalParaTextoSistema(S.PesoBruto));
    Nota.FieldByName("PesoLiquido").SetAsString(DecimalParaTextoSistema(S.PesoLiquido));
}

void ZerarSimples(TDataSet& Nota) {
    ZerarIcms(Nota);
    for (const char* campo : {"V25", "VT25", "VT18"}) ZerarSeVazio(Nota, campo);
}

// ICMS at the record's rate on the CT-e total as written.
void IcmsPresumido(TDataSet& Nota) {
    const double total = Nota.FieldByName("ValorTotalNOTA").AsFloat();
    const double aliquota = TextoNumero(Nota.FieldByName("ALIQICMS").AsString(), "Alíquota de ICMS do CT-e", true);
    Nota.FieldByName("ValorICMS").SetAsFloat(ArredondaR2(total * aliquota / 100));
    Nota.FieldByName("BaseCalcICMS").SetAsFloat(ArredondaR2(total));
}

void Observacao(TDataSet& Nota, const TIniEstacao& NotaIni, const char* Chave) {
    TField opcional = Nota.FieldByName("OPCIONAL");
    opcional.SetAsString(NotaIni.Ler(Chave, opcional.AsString()));
}

void CalcularSimples(TDataSet& Nota, TDataSet& Itens, const TIniEstacao& NotaIni,
                     const std::function<void(int)>& Progresso, bool PesosExigidos) {
    ZerarSimples(Nota);
    Progresso(25);
    const TSomas somas = Somar(Itens, true, PesosExigidos);
    ApagarLinhasSemChave(Itens);
    Progresso(30);
    MarcarParaMdfe(Itens, true);
    Progresso(35);
    Progresso(40);
    GravarResultados(Nota, somas);
    ZerarIcms(Nota);
    Progresso(45);
    Observacao(Nota, NotaIni, chave::DADOSSIMPLES);
}

void CalcularPresumido(TDataSet& Nota, TDataSet& Itens, const TIniEstacao& NotaIni,
                       const std::function<void(int)>& Progresso, bool PesosExigidos) {
    const TSomas somas = Somar(Itens, false, PesosExigidos);
    Progresso(45);
    Progresso(50);
    Progresso(51);
    GravarResultados(Nota, somas);
    Progresso(53);
    IcmsPresumido(Nota);
    Progresso(40);
    Observacao(Nota, NotaIni, chave::DADOSPRESUMIDO);
}

}  // namespace

void CalcularTotaisCTe(TDataSet& Nota, TDataSet& Itens, const std::string& Regime, const TIniEstacao& NotaIni,
                       const std::function<void(int)>& Progresso, bool PesosExigidos) {
    if (Regime == "SIMPLES") {
        CalcularSimples(Nota, Itens, NotaIni, Progresso, PesosExigidos);
        return;
    }
    MarcarParaMdfe(Itens, false);
    if (Regime == "PRESUMIDO")
        CalcularPresumido(Nota, Itens, NotaIni, Progresso, PesosExigidos);
    else
        Progresso(45);
}

void CalcularTotaisGravadosCTe(TDataSet& Nota, TDataSet& Itens, const std::string& Regime, bool PesosExigidos) {
    const bool simples = Regime == "SIMPLES";
    if (!simples && Regime != "PRESUMIDO") return;
    if (simples) ZerarSimples(Nota);
    GravarResultados(Nota, Somar(Itens, simples, PesosExigidos));
    if (simples)
        ZerarIcms(Nota);
    else
        IcmsPresumido(Nota);
}
