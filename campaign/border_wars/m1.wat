<armies>
<army><player>1</player><x>4</x><y>4</y><id>1</id><unit><type>HUMANHERO</type><num>1</num></unit><unit><type>SWORDSMAN</type><num>4</num></unit></army>
<army><player>1</player><x>2</x><y>1</y><unit><type>ARCHER</type><num>2</num></unit></army>
<army><player>2</player><x>19</x><y>13</y><unit><type>ORC_COMMANDER</type><num>1</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit><unit><type>ORC</type><num>3</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit></army>
<army><player>2</player><x>16</x><y>10</y><id>20</id><unit><type>ORCARCHER</type><num>2</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit></army>
</armies>