/*
 * Turns a manifest and the settings of its printing component into the finished texts of the
 * DAMDFE. Each function reads its arguments and returns new strings, with no state shared between
 * calls, so they can be called in any order. Where both sources hold a value, the function decides
 * which one prints: the component's protocol replaces the manifest's on normal emissions, while
 * its cancelled and closed flags add to those of the manifest's own protocol.
 */
#include "fiscal/print/DAMDFeTextos.h"

#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe::damdfe {

namespace {

// The kinds of the document list, padded so that every key starts in the same column.
constexpr const char* PrefixoCTe = "CT-e          ";
constexpr const char* PrefixoCT = "CT            ";
constexpr const char* PrefixoNFe = "NF-e          ";
constexpr const char* PrefixoNF = "NF            ";
constexpr const char* PrefixoMDFe = "MDF-e         ";

std::string Placa(const std::string& placa, const std::string& UF) { return MascararPlaca(placa) + " - " + UF; }

// The owner's RNTRC, else the manifest's of its layout.
std::string RNTRC(const Tprop& Proprietario, const TMDFe& m) {
    if (!Proprietario.RNTRC.empty()) return Proprietario.RNTRC;
    // The manifest keeps its own RNTRC in rodo.infANTT from layout 3.00 on and directly in rodo
    // before that.
    return m.infMDFe.versao >= 3 ? m.rodo.infANTT.RNTRC : m.rodo.RNTRC;
}

}  // namespace

std::string DadosEmitente(const TMDFe& m, const TROZuMDFeDAMDFeRL& d) {
    const TenderEmit& e = m.emit.enderEmit;
    std::string dados = e.xLgr + (e.xBairro.empty() ? "" : ", " + e.xBairro) + (e.nro == "0" ? "" : ", " + e.nro);
    if (!e.xCpl.empty()) dados += "\n" + e.xCpl;
    dados += "\n" + e.xMun + " - " + e.UF + "   CEP: " + MascararCEPNumero(e.CEP);
    dados += "\nCNPJ: " + MascararCNPJouCPF(m.emit.CNPJCPF) + "   IE: " + m.emit.IE;
    dados += "\nTEL.: " + MascararTelefone(e.fone);
    const std::string site = Trim(d.Site), email = Trim(d.Email);
    // The outer Trim drops the two separating blanks when only the site or only the e-mail is set.
    if (!site.empty() || !email.empty()) dados += "\n" + Trim(site + "  " + email);
    return dados;
}

TLinhaProtocolo LinhaProtocolo(const TMDFe& m, const TROZuMDFeDAMDFeRL& d) {
    const TProcMDFe& p = m.procMDFe;
    const std::string protocolo = p.nProt + "   " + (p.dhRecbto == 0 ? "" : DataHoraParaTextoSistema(p.dhRecbto));
    if (m.Ide.tpEmis != teNormal) {
        // Once a contingency manifest has a protocol number, that protocol replaces the notice.
        // The component's Protocolo is not consulted on this path.
        if (!p.nProt.empty()) return {protocolo, false};
        return {"EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (" +
                    FormatarDataHoraBR(m.Ide.dhEmi, "DD/MM/YYYY hh:nn") + ")",
                true};
    }
    return {d.Protocolo.empty() ? protocolo : d.Protocolo, false};
}

TMarcas Marcas(const TMDFe& m, const TROZuMDFeDAMDFeRL& d) {
    const TProcMDFe& p = m.procMDFe;
    // No status yet means no answer to print, so this mark stands alone, even without the
    // homologation one.
    if (p.cStat < 1) return {"MDF-E NÃO ENVIADO PARA SEFAZ", ""};
    TMarcas marcas;
    if (m.Ide.tpAmb == taHomologacao) marcas.Primeira = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    // The tests for the second mark run in order and a later match overwrites an earlier one: with
    // status 100 and both a cancelled and a closed flag, the mark is "MDF-e ENCERRADO".
    if (p.cStat == 101 || p.Cancelado || d.Cancelada) marcas.Segunda = "MDF-e CANCELADO";
    if (p.cStat == 100 && (p.Encerrado || d.Encerrado)) marcas.Segunda = "MDF-e ENCERRADO";
    if (p.cStat == 110) marcas.Segunda = "MDF-e DENEGADO";
    // For a status outside these three, xMotivo replaces whatever the flags had set.
    if (p.cStat != 100 && p.cStat != 101 && p.cStat != 110) marcas.Segunda = p.xMotivo;
    return marcas;
}

// The kinds come out in a fixed order, CT-e, CT, NF-e, NF and MDF-e, each in the order of its own
// list; a municipality without documents gives an empty vector.
std::vector<std::string> LinhasDocumentos(const TinfMunDescargaCollectionItem& mun, const TMDFe& m) {
    std::vector<std::string> linhas;
    for (int i = 0; i < mun.infCTe.Count(); ++i)
        linhas.push_back(PrefixoCTe + ChaveEmGrupos(mun.infCTe.Items(i).chCTe));
    for (int i = 0; i < mun.infCT.Count(); ++i) {
        const TinfCTCollectionItem& ct = mun.infCT.Items(i);
        // A paper CT is printed under the manifest issuer's document, whereas a paper NF below
        // carries its own CNPJ. Series 1 and number 123 end the line as "1-123".
        linhas.push_back(PrefixoCT + MascararCNPJouCPF(m.emit.CNPJCPF) + " - " + std::to_string(ct.serie) + "-" +
                         ct.nCT);
    }
    for (int i = 0; i < mun.infNFe.Count(); ++i)
        linhas.push_back(PrefixoNFe + ChaveEmGrupos(mun.infNFe.Items(i).chNFe));
    for (int i = 0; i < mun.infNF.Count(); ++i) {
        const TinfNFCollectionItem& nf = mun.infNF.Items(i);
        linhas.push_back(PrefixoNF + MascararCNPJouCPF(nf.CNPJ) + " - " + std::to_string(nf.serie) + "-" +
                         std::to_string(nf.nNF));
    }
    for (int i = 0; i < mun.infMDFeTransp.Count(); ++i)
        linhas.push_back(PrefixoMDFe + ChaveEmGrupos(mun.infMDFeTransp.Items(i).chMDFe));
    return linhas;
}

std::vector<std::string> Placas(const TMDFe& m) {
    // The traction unit is always entered, so the result has at least one line.
    std::vector<std::string> placas{Placa(m.rodo.veicTracao.placa, m.rodo.veicTracao.UF)};
    for (int i = 0; i < m.rodo.veicReboque.Count(); ++i)
        placas.push_back(Placa(m.rodo.veicReboque.Items(i).placa, m.rodo.veicReboque.Items(i).UF));
    return placas;
}

// Walks the vehicles in the same order as Placas, so line i of both lists belongs to the same
// vehicle; a change to one order must be made in the other.
std::vector<std::string> RNTRCs(const TMDFe& m) {
    std::vector<std::string> rntrcs{RNTRC(m.rodo.veicTracao.prop, m)};
    for (int i = 0; i < m.rodo.veicReboque.Count(); ++i) rntrcs.push_back(RNTRC(m.rodo.veicReboque.Items(i).prop, m));
    return rntrcs;
}

std::string Observacoes(const TMDFe& m) { return impresso::QuebrasDeLinha(m.infAdic.infCpl); }

}  // namespace mdfe::damdfe
