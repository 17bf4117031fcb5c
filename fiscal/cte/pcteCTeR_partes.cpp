/*
 * Fills the party and GTV-e parts of the CTe model from the text held by Leitor. Each step
 * extracts its group at level 1 and, when that is absent, returns with the model untouched;
 * otherwise a table of rows is read from Leitor.Grupo, followed by the groups nested at level 2.
 * An extraction moves Leitor.Grupo to the group it found, so a party's own rows have to be read
 * before its address. LerRem also reads the documents that the oldest layouts carry inside the
 * sender.
 */
#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/cte/pcteCTeCampos_gtve.h"
#include "fiscal/cte/pcteCTeR_enderecos.h"

namespace cte {

using namespace ::leitura;
using namespace linhas;

namespace {

// The issuer is read by its CNPJ alone.
namespace E = layout::emit;
// Cod needs its group type spelled out, because a lambda cannot be matched to the function pointer
// parameter while the template argument is still being deduced.
const Campo<TEmit> CamposEmit[] = {
    Txt(E::CNPJ, &TEmit::CNPJ),
    Txt(E::IE, &TEmit::IE),
    Txt(E::IEST, &TEmit::IEST),
    Txt(E::xNome, &TEmit::xNome),
    Txt(E::xFant, &TEmit::xFant),
    Cod<TEmit>(E::CRT, [](TEmit& g, const std::string& s) { g.CRT = Codigo(StrToCRTCTe, s); }),
};

const Campo<TToma> CamposToma[] = {
    Doc(&TToma::CNPJCPF),
    Txt(layout::toma.IE, &TToma::IE),
    Txt(layout::toma.xNome, &TToma::xNome),
    Txt(layout::toma.xFant, &TToma::xFant),
    Txt(layout::toma.fone, &TToma::fone),
    Txt(layout::toma.email, &TToma::email),
};

// The sender's document and name stop at the pick-up place, which has its own.
const Campo<TRem> CamposRem[] = {
    Doc(&TRem::CNPJCPF, layout::locColeta.Grupo),
    Txt(layout::rem.IE, &TRem::IE),
    Txt(layout::rem.xNome, &TRem::xNome, layout::locColeta.Grupo),
    Txt(layout::rem.xFant, &TRem::xFant),
    Txt(layout::rem.fone, &TRem::fone),
    Txt(layout::rem.email, &TRem::email),
};

const Campo<TExped> CamposExped[] = {
    Doc(&TExped::CNPJCPF),
    Txt(layout::exped.IE, &TExped::IE),
    Txt(layout::exped.xNome, &TExped::xNome),
    Txt(layout::exped.fone, &TExped::fone),
    Txt(layout::exped.email, &TExped::email),
};

const Campo<TReceb> CamposReceb[] = {
    Doc(&TReceb::CNPJCPF),
    Txt(layout::receb.IE, &TReceb::IE),
    Txt(layout::receb.xNome, &TReceb::xNome),
    Txt(layout::receb.fone, &TReceb::fone),
    Txt(layout::receb.email, &TReceb::email),
};

// Document and name stop at the delivery place: a CNPJ, CPF or xNome found only inside locEnt
// belongs to that place and must not be taken for the recipient's. The other rows have no stop
// tag.
const Campo<TDest> CamposDest[] = {
    Doc(&TDest::CNPJCPF, layout::locEnt.Grupo),
    Txt(layout::dest.IE, &TDest::IE),
    Txt(layout::dest.xNome, &TDest::xNome, layout::locEnt.Grupo),
    Txt(layout::dest.fone, &TDest::fone),
    Txt(layout::dest.ISUF, &TDest::ISUF),
    Txt(layout::dest.email, &TDest::email),
};

namespace D = layout::detGTV;
const Campo<TinfEspecieCollectionItem> CamposEspecie[] = {
    Cod<TinfEspecieCollectionItem>(
        D::tpEspecie,
        [](TinfEspecieCollectionItem& g, const std::string& s) { g.tpEspecie = Codigo(StrToEspecieCTe, s); }),
    Dbl(D::vEspecie, &TinfEspecieCollectionItem::vEspecie),
    Cod<TinfEspecieCollectionItem>(
        D::tpNumerario,
        [](TinfEspecieCollectionItem& g, const std::string& s) { g.tpNumerario = Codigo(StrToNumerarioCTe, s); }),
    Txt(D::xMoedaEstr, &TinfEspecieCollectionItem::xMoedaEstr),
};

const Campo<TinfVeiculoCollectionItem> CamposVeiculo[] = {
    Txt(D::placa, &TinfVeiculoCollectionItem::placa),
    Txt(D::UF, &TinfVeiculoCollectionItem::UF),
    Txt(D::RNTRC, &TinfVeiculoCollectionItem::RNTRC),
};

}  // namespace

void TCTeR::LerEmit() {
    if (Leitor.rExtrai(1, E::Grupo).empty()) return;
    // Has to run before the level 2 extraction below, after which Leitor.Grupo is the address and
    // no longer the issuer.
    LerCampos(Leitor, CTe.emit, CamposEmit);
    if (!Leitor.rExtrai(2, layout::enderEmit.Grupo).empty())
        LerCampos(Leitor, CTe.emit.enderEmit, CamposEnderEmit(layout::enderEmit));
}

// The first toma element of the whole text: in a CT-e or GTV-e that is the payer code inside ide, so the
// fields read empty there and the address is left alone.
void TCTeR::LerToma() {
    constexpr const layout::TCamposParte& L = layout::toma;
    if (Leitor.rExtrai(1, L.Grupo).empty()) return;
    // Rows are stored without a test for presence, so once the group is found a missing tag
    // replaces the text the model held with an empty one.
    LerCampos(Leitor, CTe.toma, CamposToma);
    if (!Leitor.rExtrai(2, L.Endereco.Grupo).empty())
        LerCampos(Leitor, CTe.toma.enderToma, CamposEndereco(layout::toma.Endereco));
}

void TCTeR::LerRem() {
    constexpr const layout::TCamposParte& L = layout::rem;
    if (Leitor.rExtrai(1, L.Grupo).empty()) return;
    LerCampos(Leitor, CTe.rem, CamposRem);
    if (!Leitor.rExtrai(2, L.Endereco.Grupo).empty())
        LerCampos(Leitor, CTe.rem.enderReme, CamposEndereco(layout::rem.Endereco));
    // A second level 2 group of the sender, searched whether or not the address was found. When it
    // is absent, locColeta keeps its earlier content.
    if (!Leitor.rExtrai(2, layout::locColeta.Grupo).empty())
        LerCampos(Leitor, CTe.rem.locColeta, CamposLocal<TLocColeta>(layout::locColeta));
    // From 2.00 on the NF-e keys come from infDoc alone; a sender present empties those of an earlier text.
    CTe.infCTeNorm.infDoc.infNFe.Clear();
    // Needs infCTe.versao to be set before this step. A version of 1.04 reads the documents here,
    // 2.00 and 3.00 do not, and an unset version of 0 counts as an old one.
    if (CTe.infCTe.versao < 2.0) LerDocumentosRem();
}

// Runs as the last part of LerRem and relies on the sender still being the level 1 group, since
// the three lists are searched at level 2 inside it.
void TCTeR::LerDocumentosRem() {
    namespace L = layout::infDoc;
    TInfDoc& infDoc = CTe.infCTeNorm.infDoc;
    // Documents of the oldest layouts, carried inside the sender.
    LerLista(Leitor, 2, L::infNFe::Lista, infDoc.infNFe, [this](auto& i) { LerCampos(Leitor, i, CamposDocNFe); });
    // LerRem empties infNFe for every version, but infNF and infOutros are emptied only by
    // LerLista here, so a sender of 2.00 or later leaves those two as they were.
    LerLista(Leitor, 2, L::infNF::Lista, infDoc.infNF, [this](auto& i) { LerCampos(Leitor, i, CamposDocNF); });
    LerLista(Leitor, 2, L::infOutros::Lista, infDoc.infOutros,
             [this](auto& i) { LerCampos(Leitor, i, CamposDocOutros); });
}

void TCTeR::LerExped() {
    constexpr const layout::TCamposParte& L = layout::exped;
    if (Leitor.rExtrai(1, L.Grupo).empty()) return;
    LerCampos(Leitor, CTe.exped, CamposExped);
    if (!Leitor.rExtrai(2, L.Endereco.Grupo).empty())
        LerCampos(Leitor, CTe.exped.enderExped, CamposEndereco(layout::exped.Endereco));
}

void TCTeR::LerReceb() {
    constexpr const layout::TCamposParte& L = layout::receb;
    if (Leitor.rExtrai(1, L.Grupo).empty()) return;
    LerCampos(Leitor, CTe.receb, CamposReceb);
    if (!Leitor.rExtrai(2, L.Endereco.Grupo).empty())
        LerCampos(Leitor, CTe.receb.enderReceb, CamposEndereco(layout::receb.Endereco));
}

void TCTeR::LerDest() {
    constexpr const layout::TCamposParte& L = layout::dest;
    if (Leitor.rExtrai(1, L.Grupo).empty()) return;
    LerCampos(Leitor, CTe.dest, CamposDest);
    if (!Leitor.rExtrai(2, L.Endereco.Grupo).empty())
        LerCampos(Leitor, CTe.dest.enderDest, CamposEndereco(layout::dest.Endereco));
    // Uses the same local-place table as the sender's locColeta, instantiated for the type of the
    // delivery place.
    if (!Leitor.rExtrai(2, layout::locEnt.Grupo).empty())
        LerCampos(Leitor, CTe.dest.locEnt, CamposLocal<TLocEnt>(layout::locEnt));
}

// The group is itself the address, so its rows are read straight from level 1, with the table form
// that also serves the issuer's address.
void TCTeR::LerOrigem() {
    if (!Leitor.rExtrai(1, layout::origem.Grupo).empty())
        LerCampos(Leitor, CTe.origem, CamposEnderEmit(layout::origem));
}

void TCTeR::LerDestino() {
    if (!Leitor.rExtrai(1, layout::destino.Grupo).empty())
        LerCampos(Leitor, CTe.destino, CamposEnderEmit(layout::destino));
}

void TCTeR::LerDetGTV() {
    if (Leitor.rExtrai(1, D::Grupo).empty()) return;
    CTe.detGTV.qCarga = Real(Leitor, D::qCarga);
    // Each list is cleared just before it is filled, so a detGTV without such items leaves it
    // empty, while a document without detGTV keeps the items already in the model.
    LerLista(Leitor, 2, D::infEspecie, CTe.detGTV.infEspecie, [this](auto& i) { LerCampos(Leitor, i, CamposEspecie); });
    LerLista(Leitor, 2, D::infVeiculo, CTe.detGTV.infVeiculo, [this](auto& i) { LerCampos(Leitor, i, CamposVeiculo); });
}

}  // namespace cte
