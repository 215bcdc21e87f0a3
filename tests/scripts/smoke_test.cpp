/*
 * Loads a declaration with 1995 rows in each annex into the form page and writes timings and
 * change counters to the debug log. It makes no expectations, so it reports figures rather than
 * checking them. The generated declaration is first reshaped for a manufacturer and then built
 * into a document for LoadModification. Each later probe runs a script inside the page that times
 * one piece of the engine with performance.now() and reads how far the page's CAMBIOS counter
 * moved.
 */
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QElapsedTimer>
#include "scripts/form_page.h"
#include "support/declaration_generator.h"

namespace vordex::testing {
TEST(Smoke, Loads) {
  for (int rows : {1995}) {
    FormPage page;
    QElapsedTimer t; t.start();
    TestDeclaration d = MakeFilledDeclaration(rows);
    d.taxpayer_type = "FABRICANTE";
    // Every annex row is reshaped. Where row[1] is empty, the pairs at 1/2, 3/4, 7/8, 9/10, 11/12
    // and 13/14 are swapped, and then the second entry of each pair is set to "0".
    for (auto& annex : d.annexes) for (auto& row : annex) {
      if (row[1].empty()) { for (int i : {1,3,7,9,11,13}) std::swap(row[i], row[i+1]); }
      for (int i : {2,4,8,10,12,14}) row[i] = "0";
    }
    std::string doc = BuildDeclarationDocument(d);
    page.LoadModification(doc);
    qDebug() << "load" << t.elapsed() << page.Json("[performance.timing.responseStart - performance.timing.navigationStart, performance.timing.domContentLoadedEventStart - performance.timing.responseStart, performance.timing.loadEventEnd - performance.timing.loadEventStart]") << page.TakeAlerts().size() << page.Errors();
    // Inside one enoperacion call this times valoresanexo for each of the four annexes, formulas,
    // calculoanexo for each annex, formulas twice more and resumenanexo for each annex. Each entry
    // holds rounded milliseconds and the CAMBIOS delta.
    QString prof = "(function(){ var out=[]; var T=function(f){var t0=performance.now(); var c0=CAMBIOS; f(); out.push([Math.round(performance.now()-t0), CAMBIOS-c0]);}; enoperacion(function(){ for (var n=1;n<=4;n++) T(function(){valoresanexo(n);}); T(formulas); for (var n=1;n<=4;n++) T(function(){calculoanexo(1,ANEXO[n],n);}); T(formulas); T(formulas); for (var n=1;n<=4;n++) T(function(){resumenanexo(n);}); }); return out; })()";
    for (int i = 0; i < 3; ++i) qDebug() << "prof" << page.Json(prof);
    for (int i = 0; i < 4; ++i) {
      // The box's value is written and blurred, then validaciones is timed on its own. The
      // returned triple separates the blur from the validation.
      qDebug() << "box" << page.Json("(function(){ var t0 = performance.now(); var c0=CAMBIOS; document.C.c160099.value = '1.00'; document.C.c160099.dispatchEvent(new FocusEvent('blur')); var t1 = performance.now(); validaciones(document.C.c160099); return [t1 - t0, performance.now() - t1, CAMBIOS-c0]; })()");
    }
    for (int i = 0; i < 4; ++i) {
      // The name is built from rows, so it addresses column 18 of the last row of annex 4. The
      // value is left unchanged, so this times a blur that finds nothing new.
      qDebug() << "cell" << page.Json(QString("(function(){ var t0 = performance.now(); var c0=CAMBIOS; document.C.f4%1c18.dispatchEvent(new FocusEvent('blur')); return [performance.now() - t0, CAMBIOS-c0]; })()").arg(rows));
    }
    for (int i = 0; i < 3; ++i) {
      // The value alternates between 1.00 and 2.00, so every blur sees a changed value.
      qDebug() << "cell change" << page.Json(QString("(function(){ var e = document.C.f4%1c18; e.value = e.value == '1.00' ? '2.00' : '1.00'; var t0 = performance.now(); var c0=CAMBIOS; e.dispatchEvent(new FocusEvent('blur')); return [performance.now() - t0, CAMBIOS-c0]; })()").arg(rows));
    }
    // Collects all 20 cells of every row of every annex and reads each value twice. The first and
    // second passes are timed separately to give the cost of reading values alone.
    qDebug() << "floor" << page.Json("(function(){ var refs=[]; for (var n=1;n<=4;n++) for (var r=1;r<=ANEXO[n];r++) for (var k=1;k<=20;k++) refs.push(document.getElementById('f'+n+r+'c'+k)); var t0=performance.now(); var s=0; for (var i=0;i<refs.length;i++) s+=refs[i].value.length; var t1=performance.now(); for (var i=0;i<refs.length;i++) s+=refs[i].value.length; var t2=performance.now(); return [refs.length, t1-t0, t2-t1]; })()");
    qDebug() << page.TakeAlerts() << page.Errors();
  }
}
}
