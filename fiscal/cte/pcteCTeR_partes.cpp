#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/cte/pcteCTeR_enderecos.h"

namespace cte {

using namespace leitura;

namespace {

// The issuer is read by its CNPJ alone.
const Campo<TEmit> CamposEmit[] = {
    Txt("CNPJ", &TEmit::CNPJ),
    Txt("IE", &TEmit::IE),
    Txt("IEST", &TEmit::IEST),
    Txt("xNome", &TEmit::xNome),
    Txt("xFant", &TEmit::xFant),
    Cod<TEmit>("CRT", [](TEmit& g, const std::string& s) { g.CRT = Codigo(StrToCRTCTe, s); }),
};

const Campo<TToma> CamposToma[] = {
    Doc(&TToma::CNPJCPF),        Txt("IE", &TToma::IE),     Txt("xNome", &TToma::xNome),
    Txt("xFant", &TToma::xFant), Txt("fone", &TToma::fone), Txt("email", &TToma::email),
};

// The sender's document and name stop at the pick-up place, which has its own.
const Campo<TRem> CamposRem[] = {
    Doc(&TRem::CNPJCPF, "locColeta"), Txt("IE", &TRem::IE),     Txt("xNome", &TRem::xNome, "locColeta"),
    Txt("xFant", &TRem::xFant),       Txt("fone", &TRem::fone), Txt("email", &TRem::email),
};

const Campo<TExped> CamposExped[] = {
    Doc(&TExped::CNPJCPF),      Txt("IE", &TExped::IE),       Txt("xNome", &TExped::xNome),
    Txt("fone", &TExped::fone), Txt("email", &TExped::email),
};

const Campo<TReceb> CamposReceb[] = {
    Doc(&TReceb::CNPJCPF),      Txt("IE", &TReceb::IE),       Txt("xNome", &TReceb::xNome),
    Txt("fone", &TReceb::fone), Txt("email", &TReceb::email),
};

const Campo<TDest> CamposDest[] = {
    Doc(&TDest::CNPJCPF, "locEnt"), Txt("IE", &TDest::IE),     Txt("xNome", &TDest::xNome, "locEnt"),
    Txt("fone", &TDest::fone),      Txt("ISUF", &TDest::ISUF), Txt("email", &TDest::email),
};

const Campo<TinfEspecieCollectionItem> CamposEspecie[] = {
    Cod<TinfEspecieCollectionItem>("tpEspecie", [](TinfEspecieCollectionItem& g,
                                                   const std::string& s) { g.tpEspecie = Codigo(StrToEspecieCTe, s); }),
    Dbl("vEspecie", &TinfEspecieCollectionItem::vEspecie, tcDe2),
    Cod<TinfEspecieCollectionItem>(
        "tpNumerario",
        [](TinfEspecieCollectionItem& g, const std::string& s) { g.tpNumerario = Codigo(StrToNumerarioCTe, s); }),
    Txt("xMoedaEstr", &TinfEspecieCollectionItem::xMoedaEstr),
};

const Campo<TinfVeiculoCollectionItem> CamposVeiculo[] = {
    Txt("placa", &TinfVeiculoCollectionItem::placa),
    Txt("UF", &TinfVeiculoCollectionItem::UF),
    Txt("RNTRC", &TinfVeiculoCollectionItem::RNTRC),
};

}  // namespace

void TCTeR::LerEmit() {
    if (Leitor.rExtrai(1, "emit").empty()) return;
    LerCampos(Leitor, CTe.emit, CamposEmit);
    if (!Leitor.rExtrai(2, "enderEmit").empty()) LerCampos(Leitor, CTe.emit.enderEmit, CamposEnderEmit);
}

// The first toma element of the whole text: in a CT-e or GTV-e that is the payer code inside ide, so the
// fields read empty there and the address is left alone.
void TCTeR::LerToma() {
    if (Leitor.rExtrai(1, "toma").empty()) return;
    LerCampos(Leitor, CTe.toma, CamposToma);
    if (!Leitor.rExtrai(2, "enderToma").empty()) LerCampos(Leitor, CTe.toma.enderToma, CamposEndereco);
}

void TCTeR::LerRem() {
    if (Leitor.rExtrai(1, "rem").empty()) return;
    LerCampos(Leitor, CTe.rem, CamposRem);
    if (!Leitor.rExtrai(2, "enderReme").empty()) LerCampos(Leitor, CTe.rem.enderReme, CamposEndereco);
    if (!Leitor.rExtrai(2, "locColeta").empty()) LerCampos(Leitor, CTe.rem.locColeta, CamposLocal<TLocColeta>);
    // From 2.00 on the NF-e keys come from infDoc alone; a sender present empties those of an earlier text.
    CTe.infCTeNorm.infDoc.infNFe.Clear();
    if (CTe.infCTe.versao < 2.0) LerDocumentosRem();
}

void TCTeR::LerDocumentosRem() {
    TInfDoc& infDoc = CTe.infCTeNorm.infDoc;
    // Documents of the oldest layouts, carried inside the sender.
    LerLista(Leitor, 2, "infNFe", infDoc.infNFe, [this](auto& i) { LerCampos(Leitor, i, CamposDocNFe); });
    LerLista(Leitor, 2, "infNF", infDoc.infNF, [this](auto& i) { LerCampos(Leitor, i, CamposDocNF); });
    LerLista(Leitor, 2, "infOutros", infDoc.infOutros, [this](auto& i) { LerCampos(Leitor, i, CamposDocOutros); });
}

void TCTeR::LerExped() {
    if (Leitor.rExtrai(1, "exped").empty()) return;
    LerCampos(Leitor, CTe.exped, CamposExped);
    if (!Leitor.rExtrai(2, "enderExped").empty()) LerCampos(Leitor, CTe.exped.enderExped, CamposEndereco);
}

void TCTeR::LerReceb() {
    if (Leitor.rExtrai(1, "receb").empty()) return;
    LerCampos(Leitor, CTe.receb, CamposReceb);
    if (!Leitor.rExtrai(2, "enderReceb").empty()) LerCampos(Leitor, CTe.receb.enderReceb, CamposEndereco);
}

void TCTeR::LerDest() {
    if (Leitor.rExtrai(1, "dest").empty()) return;
    LerCampos(Leitor, CTe.dest, CamposDest);
    if (!Leitor.rExtrai(2, "enderDest").empty()) LerCampos(Leitor, CTe.dest.enderDest, CamposEndereco);
    if (!Leitor.rExtrai(2, "locEnt").empty()) LerCampos(Leitor, CTe.dest.locEnt, CamposLocal<TLocEnt>);
}

void TCTeR::LerOrigem() {
    if (!Leitor.rExtrai(1, "origem").empty()) LerCampos(Leitor, CTe.origem, CamposEnderEmit);
}

void TCTeR::LerDestino() {
    if (!Leitor.rExtrai(1, "destino").empty()) LerCampos(Leitor, CTe.destino, CamposEnderEmit);
}

void TCTeR::LerDetGTV() {
    if (Leitor.rExtrai(1, "detGTV").empty()) return;
    CTe.detGTV.qCarga = Real(Leitor, "qCarga", tcDe4);
    LerLista(Leitor, 2, "infEspecie", CTe.detGTV.infEspecie, [this](auto& i) { LerCampos(Leitor, i, CamposEspecie); });
    LerLista(Leitor, 2, "infVeiculo", CTe.detGTV.infVeiculo, [this](auto& i) { LerCampos(Leitor, i, CamposVeiculo); });
}

}  // namespace cte
