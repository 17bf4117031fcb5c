// The documents a CT-e carries (paper invoices, NF-e, other documents, each with its transport and cargo
// units) and the previous transport documents, for the CT-e writer's infCTeNorm.
#include "fiscal/cte/pcteCTeCampos_norm.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteCTeW_modais.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

void GerarLacres(TGerador& Gerador, const TGrupoLayout& Grupo, const TCampoLayout& nLacre,
                 const TLacreCollection& Lacres) {
    for (const auto& lacre : Lacres) {
        Abrir(Gerador, Grupo);
        Gerador.wCampo(nLacre, lacre.nLacre);
        Fechar(Gerador, Grupo);
    }
}

void GerarUnidCarga(TGerador& Gerador, const layout::TCamposUnidCarga& L, const TinfUnidCargaCollection& Lista) {
    for (const auto& unidade : Lista) {
        Abrir(Gerador, L.Grupo);
        Gerador.wCampo(L.tpUnidCarga, UnidCargaToStr(unidade.tpUnidCarga));
        Gerador.wCampo(L.idUnidCarga, unidade.idUnidCarga);
        GerarLacres(Gerador, L.lacUnidCarga, L.nLacre, unidade.lacUnidCarga);
        Gerador.wCampo(L.qtdRat, unidade.qtdRat);
        Fechar(Gerador, L.Grupo);
    }
}

// A carried document's units: its transport units (each with its seals and cargo units), then its own cargo
// units. No cap applies to units or seals.
void GerarUnidades(TGerador& Gerador, const layout::TCamposUnidades& L,
                   const VERIdOrovizIdoz<TinfUnidTranspCollectionItem>& Transporte,
                   const TinfUnidCargaCollection& Carga) {
    for (const auto& unidade : Transporte) {
        Abrir(Gerador, L.infUnidTransp);
        Gerador.wCampo(L.tpUnidTransp, UnidTranspToStr(unidade.tpUnidTransp));
        Gerador.wCampo(L.idUnidTransp, unidade.idUnidTransp);
        GerarLacres(Gerador, L.lacUnidTransp, L.nLacre, unidade.lacUnidTransp);
        GerarUnidCarga(Gerador, L.UnidCargaDaUnidTransp, unidade.infUnidCarga);
        Gerador.wCampo(L.qtdRat, unidade.qtdRat);
        Fechar(Gerador, L.infUnidTransp);
    }
    GerarUnidCarga(Gerador, L.UnidCarga, Carga);
}

}  // namespace

void TCTeW::wSuframa(const TCampoLayout& Campo, const std::string& PIN) {
    if (Opcoes.ValidarInscricoes && Preenchido(PIN) && !InscricaoSuframaValida(PIN)) wInvalido(Campo);
}

void TCTeW::GerarInfDoc() {
    namespace L = layout::infDoc;
    // The schema refuses an empty group (it asks for at least one document of one kind): without any document
    // the group is left out, so the authority gets a document it accepts.
    const TInfDoc& docs = CTe.infCTeNorm.infDoc;
    if (docs.infNF.Count() == 0 && docs.infNFe.Count() == 0 && docs.infOutros.Count() == 0) return;
    Abrir(Gerador, L::Grupo);
    GerarInfNF();
    GerarInfNFe();
    GerarInfOutros();
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarInfNF() {
    namespace L = layout::infDoc::infNF;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.infDoc.infNF, [&](const auto& nf) {
        Gerador.wCampo(L::nRoma, nf.nRoma);
        Gerador.wCampo(L::nPed, nf.nPed);
        Gerador.wCampo(L::mod, ModeloNFToStr(nf.modelo));
        Gerador.wCampo(L::serie, nf.serie);
        Gerador.wCampo(L::nDoc, SomenteDigitos(nf.nDoc));
        Gerador.wCampo(L::dEmi, nf.dEmi);
        Gerador.wCampo(L::vBC, nf.vBC);
        Gerador.wCampo(L::vICMS, nf.vICMS);
        Gerador.wCampo(L::vBCST, nf.vBCST);
        Gerador.wCampo(L::vST, nf.vST);
        Gerador.wCampo(L::vProd, nf.vProd);
        Gerador.wCampo(L::vNF, nf.vNF);
        Gerador.wCampo(L::nCFOP, nf.nCFOP);
        Gerador.wCampo(L::nPeso, nf.nPeso);
        Gerador.wCampo(L::PIN, nf.PIN);
        wSuframa(L::PIN, nf.PIN);
        Gerador.wCampo(L::dPrev, nf.dPrev);
        GerarUnidades(Gerador, L::Unidades, nf.infUnidTransp, nf.infUnidCarga);
    });
}

void TCTeW::GerarInfNFe() {
    namespace L = layout::infDoc::infNFe;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.infDoc.infNFe, [&](const auto& nfe) {
        Gerador.wCampo(L::chave, SomenteDigitos(nfe.chave));
        wChave(L::chave, nfe.chave, L::chaveAlerta);
        Gerador.wCampo(L::PIN, nfe.PIN);
        wSuframa(L::PIN, nfe.PIN);
        Gerador.wCampo(L::dPrev, nfe.dPrev);
        GerarUnidades(Gerador, L::Unidades, nfe.infUnidTransp, nfe.infUnidCarga);
    });
}

void TCTeW::GerarInfOutros() {
    namespace L = layout::infDoc::infOutros;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.infDoc.infOutros, [&](const auto& outro) {
        Gerador.wCampo(L::tpDoc, TipoDocumentoCTeToStr(outro.tpDoc));
        Gerador.wCampo(L::descOutros, outro.descOutros);
        // Other documents may be numbered with letters: the number is kept as given.
        Gerador.wCampo(L::nDoc, outro.nDoc);
        Gerador.wCampo(L::dEmi, outro.dEmi);
        Gerador.wCampo(L::vDocFisc, outro.vDocFisc);
        Gerador.wCampo(L::dPrev, outro.dPrev);
        GerarUnidades(Gerador, L::Unidades, outro.infUnidTransp, outro.infUnidCarga);
    });
}

void TCTeW::GerarDocAnt() {
    namespace L = layout::docAnt;
    const bool desde300 = Versao() >= 3.0;

    Abrir(Gerador, L::Grupo);
    wLista(Gerador, L::emiDocAnt, CTe.infCTeNorm.docAnt.emiDocAnt, [&](const auto& emissor) {
        Gerador.wCampoCNPJCPF(L::CNPJ.ID, L::CPF.ID, emissor.CNPJCPF, true, true);
        // Blanks around the word still mean exempt here; the writer trims what it writes.
        if (Trim(emissor.IE) == modais::Isento)
            Gerador.wCampo(L::IEIsento, emissor.IE);
        else
            Gerador.wCampo(L::IE, SomenteDigitos(emissor.IE));
        if (Opcoes.ValidarInscricoes && !InscricaoEstadualValida(emissor.IE, emissor.UF)) wInvalido(L::IE);
        Gerador.wCampo(L::UF, emissor.UF);
        if (!UFValida(emissor.UF)) wInvalido(L::UF);
        Gerador.wCampo(L::xNome, emissor.xNome);

        wLista(Gerador, L::idDocAnt, emissor.idDocAnt, [&](const auto& id) {
            wLista(Gerador, L::idDocAntPap, id.idDocAntPap, [&](const auto& papel) {
                Gerador.wCampo(L::tpDoc, TipoDocumentoAnteriorCTeToStr(papel.tpDoc));
                Gerador.wCampo(L::serie, papel.serie);
                Gerador.wCampo(L::subser, papel.subser);
                Gerador.wCampo(L::nDoc, papel.nDoc);
                Gerador.wCampo(L::dEmi, papel.dEmi);
            });
            wLista(Gerador, L::idDocAntEle, id.idDocAntEle, [&](const auto& eletronico) {
                // The key moved from chave to chCTe with layout 3.00; each layout reads its own holder.
                const TCampoLayout& campo = desde300 ? L::chCTe : L::chaveV200;
                const std::string& chave = desde300 ? eletronico.chCTe : eletronico.chave;
                Gerador.wCampo(campo, SomenteDigitos(chave));
                wChave(campo, chave, L::chaveAlerta);
            });
        });
    });
    Fechar(Gerador, L::Grupo);
}

}  // namespace cte
