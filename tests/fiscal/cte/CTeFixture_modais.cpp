/*
 * Fills one modal group of the document's normal content per call, chosen by a switch on the
 * modal, and finds the schema folder on disk. Each branch first replaces its group with a fresh
 * one, so calling again with the same modal does not pile up list items. The road branch reads
 * ide.modelo, so the model has to be set before the call. The modal group is written in place,
 * inside the document that the caller passes.
 */
#include "CTeFixtureModais.h"

#include <filesystem>

#include "CTeFixture.h"
#include "TestPaths.h"
#include "platform/rtl/DateTime.h"

namespace cte_teste {
using namespace cte;

// Only the chosen modal's group is reset. Going from one modal to another on the same document
// leaves the earlier group filled, and after the air modal also the dangerous goods in norm.peri,
// so ide.modal is what tells which group counts.
void PreencherModal(TCTe& CTe, TpcteModal Modal) {
    CTe.ide.modal = Modal;
    TInfCTeNorm& norm = CTe.infCTeNorm;
    // There is no default branch: a modal without a case here changes ide.modal and nothing else.
    switch (Modal) {
        case mdRodoviario: {
            // Model 67 fills rodoOS and leaves the switch before rodo is touched; any other model
            // takes the rodo group below.
            if (CTe.ide.modelo == 67) {
                // The assignment yields its left side, so the reference is bound to the group
                // inside CTe and the lines below write to the document, not to the temporary.
                TRodoOS& os = norm.rodoOS = TRodoOS();
                os.TAF = "123456789012";
                os.veic.placa = "ABC1D23";
                os.veic.RENAVAM = "12345678901";
                // A CPF with correct check digits: the weighted sum 162 leaves 8 modulo 11, giving
                // 3, and then 204 leaves 6, giving 5.
                os.veic.prop.CNPJCPF = "111.444.777-35";
                os.veic.prop.NroRegEstadual = "1234567890123456789012345";
                os.veic.prop.xNome = "PROPRIETÁRIO DO ÔNIBUS";
                os.veic.prop.IE = "ISENTO";
                os.veic.prop.UF = "SP";
                os.veic.prop.tpProp = tpTACIndependente;
                os.veic.UF = "SP";
                os.infFretamento.tpFretamento = tfEventual;
                // The trip starts on the day after the issue date that PreencherCTe gives the
                // document, 9 March 2023.
                os.infFretamento.dhViagem = EncodeDateTime(2023, 3, 10, 8, 0, 0);
                break;
            }
            TRodo& rodo = norm.rodo = TRodo();
            rodo.RNTRC = "12.345.678";
            rodo.dPrev = EncodeDate(2023, 3, 12);  // layout 2.00 only
            // The group was just replaced, so this is its only collection order.
            TOccCollectionItem& occ = rodo.occ.New();
            occ.serie = "1";
            occ.nOcc = 4321;
            occ.dEmi = EncodeDate(2023, 3, 8);
            occ.emiOcc.CNPJ = "11.444.777/0001-61";
            occ.emiOcc.cInt = "COL01";
            occ.emiOcc.IE = "110.042.490.114";
            occ.emiOcc.UF = "SP";
            occ.emiOcc.fone = "(11) 4444-5555";
            break;
        }
        case mdAereo: {
            TAereo& aereo = norm.aereo = TAereo();
            aereo.nMinu = 12345;
            aereo.nOCA = "12345678901";
            aereo.dPrevAereo = EncodeDate(2023, 3, 11);
            aereo.natCarga.xDime = "0100X0050X0030";
            aereo.natCarga.cinfManu.New().nInfManu = imCEEAV;
            aereo.natCarga.cinfManu.New().nInfManu = imOUTRO;
            aereo.tarifa.CL = "G";
            aereo.tarifa.cTar = "A1";
            aereo.tarifa.vTar = 1250.5;
            // Dangerous goods travel inside the air modal from layout 3.00.
            norm.peri.Clear();
            // The list belongs to norm and not to aereo, so the fresh air group does not empty it;
            // without the Clear, a second call would leave two dangerous goods.
            TPeriCollectionItem& peri = norm.peri.New();
            peri.nONU = "1203";
            peri.qTotEmb = "2 TAMBORES";
            peri.qTotProd = "10";
            peri.uniAP = umLitros;
            break;
        }
        case mdAquaviario: {
            TAquav& aquav = norm.aquav = TAquav();
            aquav.vPrest = 3000;
            aquav.vAFRMM = 750.25;
            aquav.xNavio = "NAVIO ESTRELA DO SUL";
            aquav.balsa.New().xBalsa = "BALSA 1";
            aquav.nViag = "2023";
            aquav.direc = drSul;
            aquav.irin = "PP1234";
            TdetContCollectionItem& cont = aquav.detCont.New();
            cont.nCont = "MSCU1234567";
            cont.Lacre.New().nLacre = "L-0001";
            TInfNFeAquavCollectionItem& nfe = cont.infDoc.infNFe.New();
            // The container refers to the same NF-e key that ChaveNFeFixture supplies for the
            // CT-e's own cargo.
            nfe.chave = ChaveNFeFixture();
            nfe.unidRat = 2;
            // A container's documents are either paper invoices or NF-e, never both.
            TdetContCollectionItem& cont2 = aquav.detCont.New();
            // The references to the first container and its NF-e are not used after the second is
            // added, so nothing here depends on them outliving a growth of the list.
            cont2.nCont = "MSCU7654321";
            TInfNFAquavCollectionItem& nf = cont2.infDoc.infNF.New();
            nf.serie = "1";
            nf.nDoc = "000.123";
            nf.unidRat = 1.5;
            aquav.tpNav = tnCabotagem;
            break;
        }
        case mdFerroviario: {
            TFerrov& ferrov = norm.ferrov = TFerrov();
            ferrov.tpTraf = ttMutuo;
            ferrov.trafMut.respFat = tmOrigem;
            ferrov.trafMut.ferrEmi = tmDestino;
            ferrov.vFrete = 8200.4;
            ferrov.fluxo = "FX-01";
            TFerroEnvCollectionItem& env = ferrov.ferroEnv.New();
            env.CNPJ = "11444777000161";
            env.cInt = "FERR1";
            env.IE = "110.042.490.114";
            env.xNome = "FERROVIA PARCEIRA SA";
            env.enderFerro.xLgr = "AV DOS TRILHOS";
            env.enderFerro.nro = "10";
            env.enderFerro.xBairro = "Estação";
            env.enderFerro.cMun = 3550308;
            env.enderFerro.xMun = "SAO PAULO";
            // The postal code is held as a number, so 01001-000 loses its leading zero; whoever
            // prints it has to pad it to eight digits.
            env.enderFerro.CEP = 1001000;
            env.enderFerro.UF = "SP";
            break;
        }
        case mdDutoviario: {
            norm.duto = TDuto();
            norm.duto.vTar = 1.5;
            // The period covers the whole of March 2023 and so includes the fixture's issue date.
            norm.duto.dIni = EncodeDate(2023, 3, 1);
            norm.duto.dFim = EncodeDate(2023, 3, 31);
            break;
        }
        case mdMultimodal: {
            TMultimodal& m = norm.multimodal = TMultimodal();
            m.COTM = "COTM-2023-0001";
            m.indNegociavel = inNegociavel;
            m.xSeg = "SEGURADORA DO BRASIL";
            // This is also the CNPJ of the fixture's issuer, so a search by value alone would find
            // both.
            m.CNPJ = "11222333000181";
            m.nApol = "AP-998877";
            m.nAver = "AV-0001";
            break;
        }
    }
}

std::string CaminhoSchemasCTe() { return PastaCompartilhada() + "/schemas/PL_CTe_300a_NT2022.001"; }

// An empty result lets the caller tell that the package is absent; a plain file under that name
// counts as absent too.
std::string PastaSchemasCTe() {
    const std::string pasta = CaminhoSchemasCTe();
    return std::filesystem::is_directory(pasta) ? pasta : std::string();
}

}  // namespace cte_teste
