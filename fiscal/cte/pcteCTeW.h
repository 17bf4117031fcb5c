#pragma once

// The CT-e writer: turns one TCTe (CT-e 57, CT-e OS 67 or GTV-e 64, layout 2.00 or 3.00) into the XML text of
// the national layout through its own TGerador. Each generation builds the 44-digit access key and writes it
// back into the model (infCTe.Id, ide.cDV, ide.cCT; a numeric code of 0 is drawn once and kept) by the Id rule of
// IdDocumento.h (a signed document read keeps its Id; every change of an Id is an alert; for an authorized one,
// an alert when the protocol's key is another), sets a party
// address's country code 0 to 1058, writes the groups in the order of the document's model, the QR-code
// supplement and, for an authorized document, the processed wrapper with its protocol. A party abroad (a country
// other than 0 and 1058) gets the layout's CNPJ of zeros. A document read with its signature (signature.Lida) is
// written as signed: its texts unfolded, its parties' names, countries and CNPJ or CPF as read, its date-times at
// the offsets they were read with (infCTe.Fusos).
// Bad content never raises: every broken rule is one line in Gerador.ListaDeAlertas and the element is written
// all the same. Only a layout version other than 2.00 and 3.00 (EROZuException naming it; 0 writes 2.00) and
// the optional municipality lookup (Opcoes.NormatizarMunicipios) raise.
// The model is not owned and must outlive the writer; it must not change while GerarXml runs.
//
// The group writers are split over files by group: pcteCTeW.cpp (frame, key, wrapper, shared party rules),
// pcteCTeW_ide.cpp, pcteCTeW_compl.cpp, pcteCTeW_partes.cpp, and one file per further group family.

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeCampos_partes.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

namespace cte {

// Options of the CT-e writer (the typed writer's own options are Gerador.Opcoes).
class TGeradorOpcoes {
public:
    bool NormatizarMunicipios = false;  // look up a missing municipality code or name
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    std::string PathArquivoMunicipios;  // folder of the municipality lookup's cache
    bool ValidarInscricoes = false;     // check state and SUFRAMA registrations
    bool ValidarListaServicos = false;  // kept for the settings; no group reads it
};

// Fixed name of the parties of a document issued in the homologation environment.
inline constexpr const char* NOME_HOMOLOGACAO = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

class TCTeW {
public:
    explicit TCTeW(TCTe& ACTe);
    TCTeW(const TCTeW&) = delete;
    TCTeW& operator=(const TCTeW&) = delete;

    // Writes the whole document into Gerador.ArquivoFormatoXML (no XML declaration) and returns true when no
    // alert was recorded. The XML is complete either way.
    bool GerarXml();
    bool GerarXML() { return GerarXml(); }

    // The access key of the last generation (44 digits, no prefix).
    const std::string& ChaveAcesso() const { return FChaveAcesso; }

    TGerador Gerador;
    TCTe& CTe;
    TGeradorOpcoes Opcoes;
    TVersaoCTe VersaoDF = ve200;
    int32_t IdCSRT = 0;  // read by the technical-responsible group
    std::string CSRT;

private:
    // A party as the shared party rules see it; rows without a TAG in the party's layout are not written.
    struct TDadosParte {
        const std::string& CNPJCPF;
        const std::string& IE;
        const std::string& xNome;
        const std::string* xFant;
        const std::string& fone;
        const std::string* ISUF;
        TEndereco& Endereco;
        const std::string& email;
    };

    // --- Frame (pcteCTeW.cpp) ---
    void MontarChave();
    void GerarInfCTe();
    void GerarInfCTeSupl();
    void GerarProtCTe();
    void GerarAssinatura();  // the block itself arrives with the model's signature group
    bool Modelo57() const { return CTe.ide.modelo != 64 && CTe.ide.modelo != 67; }
    double Versao() const { return CTe.infCTe.versao; }
    // The field's local date-time with the offset it was read with, else with the offset of the issuing state
    // by Gerador.Opcoes.FusoHorario: 2023-03-09T10:15:00-03:00.
    std::string DataHoraComFuso(const TCampoLayout& Campo, TDateTime DataHora) const;
    TMunicipioUF AjustarMunicipioUF(int32_t cMun, const std::string& xMun, const std::string& UF, int32_t cPais);
    // "Conteúdo inválido" on a field. Groups, lists and their caps go through fiscal/xml/GeradorLayout.h.
    void wInvalido(const TCampoLayout& Campo);
    // Access key field K: invalid when its digits are not empty and the key is not correct.
    void wChave(const TCampoLayout& Campo, const std::string& Chave, const char* DescricaoAlerta);

    // --- Identification (pcteCTeW_ide.cpp) ---
    void GerarIde();
    void GerarToma03();
    void GerarInfPercurso();

    // --- Complement (pcteCTeW_compl.cpp) ---
    void GerarCompl();
    void GerarFluxo();
    void GerarEntrega();
    void GerarObsCont();
    void GerarObsFisco();
    void GerarObservacoes(const TListaLayout& Lista, const TCampoLayout& xTexto, const TObsContCollection& Itens);

    // --- Issuer and parties, with the shared party rules (pcteCTeW_partes.cpp) ---
    void GerarEmit();
    void GerarEnderEmit();
    void GerarToma4();
    void GerarToma();
    void GerarRem();
    void GerarExped();
    void GerarReceb();
    void GerarDest();
    // Country, document, registration, names, address and email of a party, inside its open group.
    void GerarCorpoParte(const layout::TCamposParte& Campos, const TDadosParte& Parte, bool NomeHomologacao);
    void GerarIEParte(const TCampoLayout& Campo, const std::string& IE, const std::string& UF);
    void GerarEnderecoParte(const layout::TCamposEndereco& Campos, const TEndereco& Endereco);
    // An address without country, with its telephone: the issuer's and the GTV-e's.
    void GerarEnderecoSemPais(const layout::TCamposEnderEmit& Campos, const TEnderEmit& Endereco);

    // --- modal block: the infModal wrapper and one modal group (pcteCTeW_modais.cpp, pcteCTeW_rodo.cpp,
    // pcteCTeW_aquav.cpp, pcteCTeW_ferrov.cpp); the tests reach the wrapper through TCTeWModalTeste ---
    friend class TCTeWModalTeste;
    void GerarInfModal();
    void GerarRodo();
    void GerarOcc();
    void GerarValePed();
    void GerarVeic();
    void GerarLacRodo();
    void GerarMoto();
    void GerarRodoOS();
    void GerarAereo();
    void GerarAquav();
    void GerarFerrov();
    void GerarFerroEnv();
    void GerarDetVag();
    void GerarDuto();
    void GerarMultimodal();

    // --- Service values and taxes (pcteCTeW_valores.cpp) ---
    void GerarVPrest();
    void GerarComp();
    void GerarImp();
    void GerarICMS();
    void GerarICMSUFFim();
    void GerarInfTribFed();
    // Whether the CT-e OS payer owes INSS on this service (vINSS then required).
    bool INSSObrigatorio() const;

    // --- Normal CT-e content, modal block ---
    void GerarInfCTeNorm();

    // --- normal content: CT-e OS service and references, cargo, carried documents, previous documents
    // (pcteCTeW_norm.cpp, pcteCTeW_docs.cpp); insurance, dangerous goods, new vehicles, billing, substitution,
    // global note, linked services and GTV-e references (pcteCTeW_seguro.cpp) ---
    void GerarInfServico();
    void GerarInfDocRef();
    void GerarInfCarga();
    void GerarInfQ();
    void GerarInfDoc();
    void GerarInfNF();
    void GerarInfNFe();
    void GerarInfOutros();
    void GerarDocAnt();
    void GerarSeg();
    void GerarPeri();  // also called by the air modal
    void GerarVeicNovos();
    void GerarCobr();
    void GerarFat();
    void GerarDup();
    void GerarInfCteSub();
    void GerarInfGlobalizado();
    void GerarInfServVinc();
    void GerarInfGTVe();
    // A SUFRAMA registration after its PIN element, when registrations are checked.
    void wSuframa(const TCampoLayout& Campo, const std::string& PIN);

    // --- GTV-e groups (pcteCTeW_gtve.cpp) ---
    void GerarOrigem();
    void GerarDestino();
    void GerarDetGTV();

    // --- Complemented and annulled CT-e, downloaders, technical responsible (pcteCTeW_finais.cpp) ---
    void GerarInfCteComp();
    void GerarInfCteAnu();
    // Deletes from CTe.autXML every entry naming a party or a person already written.
    void GerarAutXML();
    void GerarInfRespTec();

    std::string FChaveAcesso;
};

}  // namespace cte
