#pragma once

// The NF-e writer: turns one TNFe (NF-e 55 or NFC-e 65, layout 2.00, 3.10 or 4.00) into the XML text of the
// national layout through its own TGerador. Each generation rebuilds the 44-digit access key from the model and
// writes it back (infNFe.ID, Ide.cDV, Ide.cNF; a numeric code of 0 is drawn once and kept) by the Id rule of
// IdDocumento.h (a signed document read keeps its Id; every change of an Id is an alert; for an authorized one,
// an alert when the protocol's key is another), writes the groups
// in layout order, the NFC-e supplement, the signature block and, for a document with a protocol number, the
// nfeProc wrapper with its protocol. The output has no XML declaration.
// Bad content never raises: every broken rule is one line in Gerador.ListaDeAlertas and the element is written
// all the same. Only the optional municipality lookup (Opcoes.NormatizarMunicipios) raises, with its own
// failures. Date-times take the UTC offset they were read with (infNFe.Fusos), else the issuing state's
// offset by Gerador.Opcoes.FusoHorario. A document read with its signature (signature.Lida) is written as
// signed: its texts unfolded, the recipient's name and the first item's description as read.
// A generation changes the model: infNFe.ID, Ide.cDV, Ide.cNF, the signature's URI and, below layout 3.10,
// Dest.indIEDest (set to inContribuinte).
// From layout 4.00 a generation also writes "SEM GTIN" into an empty Prod.cEAN or Prod.cEANTrib.
// An item's IPI group written without a cEnq stores "999" there, so the next generation writes the same.
// The model is not owned and must outlive the writer; one thread at a time.
//
// The group writers are split over files by group: pcnNFeW.cpp (frame, key, supplement, signature, protocol,
// municipality of addresses), pcnNFeW_ide.cpp (identification and references), pcnNFeW_partes.cpp (parties),
// pcnNFeW_det.cpp (items, products and the tax frame), pcnNFeW_prod.cpp (the product's import, export, batch,
// vehicle, medicine and weapon groups), pcnNFeW_comb.cpp (fuel), pcnNFeW_icms.cpp (ICMS), pcnNFeW_impostos.cpp
// (the item's other taxes and notes), pcnNFeW_total.cpp (totals), pcnNFeW_transp.cpp (transport and billing),
// pcnNFeW_finais.cpp (payments, intermediary, additional information, export, purchase, sugar cane and the
// technical responsible).

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeCampos.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

namespace nfe {

namespace layout {
struct TCamposVeiculo;
struct TCamposObservacao;
}  // namespace layout

// Options of the NF-e writer (the typed writer's own options are Gerador.Opcoes).
class TGeradorOpcoes {
public:
    bool GerarTagIPIparaNaoTributado = true;  // IPI group of items without IPI
    bool GerarTXTSimultaneamente = false;     // also fill the TXT layout in the same pass
    bool NormatizarMunicipios = false;        // look up a missing municipality code or name
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    std::string PathArquivoMunicipios;  // folder of the municipality lookup's cache
    bool ValidarInscricoes = false;     // check state and SUFRAMA registrations
    bool ValidarListaServicos = false;  // check the service-list item of the ISSQN group
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
};

// Fixed name of the recipient of a document issued in the homologation environment.
inline constexpr const char* NOME_HOMOLOGACAO_NFE = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

class TNFeW {
public:
    explicit TNFeW(TNFe& AOwner);
    TNFeW(const TNFeW&) = delete;
    TNFeW& operator=(const TNFeW&) = delete;

    // Writes the whole document into Gerador.ArquivoFormatoXML and returns true when no alert was recorded.
    // The XML is complete either way. With Opcoes.GerarTXTSimultaneamente the same pass renders the document in
    // the TXT layout of its version (pcnLayoutTXT.h) into Gerador.ArquivoFormatoTXT, records ended by CR LF; a
    // version without a TXT layout (3.00) leaves it empty, and so does the option off. The XML is the same
    // either way.
    bool GerarXml();
    // The digits of infNFe.ID followed by "-nfe.xml".
    std::string ObterNomeArquivo() const;

    TGerador Gerador;
    TNFe& NFe;
    TGeradorOpcoes Opcoes;
    bool Usar_tcDe4 = false;  // set by GerarXml: layout 3.10 or above
    std::string Versao;       // set by GerarXml: the layout version as written, "4.00"
    std::string ChaveNFe;     // set by GerarXml: the 44-digit access key
    int32_t IdCSRT = 0;       // read by the technical-responsible group
    // A secret: only the hash of it with the document's key is written; it never enters the XML, the TXT text or
    // an alert.
    std::string CSRT;

private:
    // --- Frame (pcnNFeW.cpp) ---
    void MontarChave();
    void GerarInfNFe();
    void GerarInfNFeSupl();
    void GerarAssinatura();
    void GerarProtNFe();
    double VersaoLayout() const { return NFe.infNFe.GetVersao(); }
    bool Modelo55() const { return NFe.Ide.modelo == 55; }
    // Whether the homologation texts replace the recipient's name and the first item's description: in the
    // homologation environment, unless the document was read with its signature, whose texts are the signed ones.
    bool NomesDeHomologacao() const { return NFe.Ide.tpAmb == taHomologacao && !NFe.signature.Lida; }
    // The field's local date-time "2024-03-05T10:00:00", and from layout 3.00 an offset after it: the one it was
    // read with, else the issuing state's.
    std::string DataHoraTexto(const TCampoLayout& Campo, TDateTime DataHora) const;
    std::string DataHoraComFuso(const TCampoLayout& Campo, TDateTime DataHora) const;
    // The code, name and state an address writes (abroad: 9999999, "EXTERIOR", "EX"; Brazil is exactly 1058).
    TMunicipioUF NormatizarMunicipioUF(int32_t cPais, const std::string& UF, const std::string& xMun, int32_t cMun);
    // "Conteúdo inválido" (or Mensagem) on a field.
    void wInvalido(const TCampoLayout& Campo, const std::string& Mensagem = TGerador::MsgInvalido);
    // An access key field: its digits, and an alert when the key as stored is not correct.
    void wChave(const TCampoLayout& Campo, const std::string& Chave);
    // Checks of a written field: municipality code, state letters, country code above 0.
    void VerificarMunicipio(const TCampoLayout& Campo, int32_t cMun);
    void VerificarUF(const TCampoLayout& Campo, const std::string& UF);
    void VerificarPais(const TCampoLayout& Campo, int32_t cPais);
    // The exemption word of a state registration (case-sensitive).
    static constexpr const char* Isento = "ISENTO";
    // "ISENTO" (exactly) as it stands, any other state registration as its digits.
    static std::string InscricaoEstadual(const std::string& IE);

    // --- Identification and references (pcnNFeW_ide.cpp) ---
    void GerarIde();
    void GerarNFref();
    void GerarRefNF(const TRefNF& Ref);
    void GerarRefNFP(const TRefNFP& Ref);
    void GerarRefECF(const TRefECF& Ref);

    // --- Parties (pcnNFeW_partes.cpp) ---
    void GerarEmit();
    void GerarEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    // Writes enderDest and returns the UF it wrote.
    std::string GerarEnderDest();
    void GerarEndereco(const layout::TCamposEndereco& Campos, const TenderEmit& Ender, const TMunicipioUF& Municipio,
                       int32_t cPais);
    void GerarLocal(const layout::TCamposLocal& Campos, const TRetirada& Local, const TMunicipioUF& Municipio);
    void GerarAutXML();

    // --- Items, products and the tax frame (pcnNFeW_det.cpp) ---
    // Index is the item's position in NFe.Det.
    void GerarDet();
    void GerarDetProd(int Index);
    // The barcode of the product or of its taxable unit: "SEM GTIN" from layout 4.00 when empty, then its check.
    void GerarGTIN(const TCampoLayout& Campo, std::string& GTIN);
    void GerarImposto(int Index);
    // A service item has its service tax instead of ICMS.
    bool ItemDeServico(const TImposto& Imposto) const;
    // False only for a text of exactly six characters other than "ISENTO".
    static bool CProdANVISAValido(const std::string& cProdANVISA);

    // --- Special groups of the product (pcnNFeW_prod.cpp) ---
    void GerarNVE(int Index);
    void GerarDI(int Index);
    void GerarAdi(int Index, int IndexDI);
    void GerarDetExport(int Index);
    void GerarRastro(int Index);
    void GerarVeicProd(int Index);
    void GerarMed(int Index);
    void GerarArma(int Index);
    // A drawback act number, checked when filled.
    void wDrawback(const TCampoLayout& Campo, const std::string& nDraw);

    // --- Fuel (pcnNFeW_comb.cpp) ---
    void GerarComb(int Index);
    void GerarCIDE(int Index);
    void GerarEncerrante(int Index);
    void GerarICMSComb(int Index);
    void GerarICMSInter(int Index);
    void GerarICMSCons(int Index);
    // A state of consumption, checked; its alert names the tag "UFcons".
    void wUFCons(const TCampoLayout& Campo, const std::string& UF);

    // --- ICMS (pcnNFeW_icms.cpp) ---
    void GerarICMS(int Index);
    // The suffix of the inner group's name for the CST ("00", "Part", "ST"), empty for a CST without a group.
    std::string SufixoGrupoICMS(TpcnCSTIcms CST) const;
    // Whether the option forces the retained-ICMS fields in this document's environment.
    bool ExigeTagRejeicao938() const;

    // --- The item's other taxes and notes (pcnNFeW_impostos.cpp) ---
    void GerarIPI(int Index);
    void GerarII(int Index);
    void GerarPIS(int Index);
    void GerarPISST(int Index);
    void GerarCOFINS(int Index);
    void GerarCOFINSST(int Index);
    void GerarISSQN(int Index);
    void GerarICMSUFDest(int Index);
    void GerarImpostoDevol(int Index);
    void GerarObsItem(int Index);

    // --- Totals (pcnNFeW_total.cpp) ---
    void GerarTotal();
    void GerarICMSTot();
    void GerarISSQNtot();
    void GerarRetTrib();

    // --- Transport and billing (pcnNFeW_transp.cpp) ---
    void GerarTransp();
    void GerarTransporta();
    void GerarRetTransp();
    void GerarVeicTransp();
    void GerarReboque();
    // The fields of the towing vehicle or of one trailer.
    void GerarVeiculo(const layout::TCamposVeiculo& Campos, const TveicTransp& Veiculo);
    void GerarVol();
    void GerarLacres(int i);

    void GerarCobr();
    void GerarFat();
    void GerarDup();

    // --- Payments and closing groups (pcnNFeW_finais.cpp) ---
    void GerarPag();
    // One payment's fields, from indPag (4.00) or tPag (below) to its card group.
    void GerarDetPag(const TpagCollectionItem& Pag);
    void GerarCard(const TpagCollectionItem& Pag);
    void GerarInfIntermed();

    void GerarInfAdic();
    void GerarObsCont();
    void GerarObsFisco();
    // One observation list; AtributoAparado says whether xCampo goes out trimmed.
    void GerarObservacoes(const layout::TCamposObservacao& Campos, const VERIdOrovizIdoz<TobsItem>& Itens,
                          bool AtributoAparado);
    // One observation's group with its xCampo attribute (also the item's notes).
    void GerarObservacao(const TGrupoLayout& Grupo, const TCampoLayout& xCampo, const TCampoLayout& xTexto,
                         const TobsItem& Obs, bool AtributoAparado);
    void GerarProcRef();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarForDia();
    void GerarDeduc();
    void GerarInfRespTec();
};

}  // namespace nfe
